/*
 * Tests ParseResult and ReadResultFile against the JSON and XML writers. A page built to hit the
 * writers' special cases is written, read back and written again, and both texts must match byte
 * for byte. Other tests check where fields land, that each malformed or foreign document raises
 * one runtime_error with a fixed message, and that very deep nesting in either format ends in a
 * message rather than exhausting the stack.
 */
#include "tools/ResultReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "ocr_result/OCRSerializerJson.h"
#include "ocr_result/OCRSerializerXml.h"
#include "tests/ocr_result/PageBuilders.h"
#include "tests/support/ExpectThrowMsg.h"

namespace orv::tools {
namespace {

using test::MakeLine;
using test::MakeWord;

// Everything the writers treat specially: halves, negatives, non-finite numbers, texts that
// need escaping, words without text or font size, a paragraph without lines, a line without
// words, and every orientation letter.
OCRPage AwkwardPage() {
    // Infinity and NaN below show that non-finite numbers survive the round trip.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    OCRPage page;
    // One line mixes halves and quarters, a text with characters both formats escape, a word with
    // no text and zero size, a negative x with a y of 1e9, and UTF-8 text; the second line has no
    // words. The four words use orientation codes 0 to 3.
    page.paragraphs.push_back(
        {{MakeLine(100.0, 220.5, 230.25, 20.0,
                   {MakeWord(100.0, 220.5, 102.5, 12.0, "Hello", 0),
                    MakeWord(210.75, 220.5, 119.5, 12.0, "a&b<c>\"d'\te\\f", 1),
                    MakeWord(330.0, 220.5, 0.0, 0.0, "", 2),
                    MakeWord(-3.25, 1e9, 4.0, 10.5, "caf\xC3\xA9 \xE6\x97\xA5", 3)}),
          MakeLine(1.0, 2.0, 3.0, 4.0, {})}});
    // A paragraph without lines, which the writers leave out (see the count of 2 below).
    page.paragraphs.push_back({});
    page.paragraphs.push_back(
        {{MakeLine(kInf, -kInf, std::nan(""), 1.5, {MakeWord(kInf, 2.0, 3.0, 4.0, "far", 2)})}});
    return page;
}

// name becomes the suffix of the test's name; xml picks the writer and emitFloat is passed to it.
struct RoundTripCase {
    const char* name;
    bool xml;
    bool emitFloat;
};

class ResultReaderRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The writer is given a local stream, so anything it writes there is dropped.
std::string Write(const OCRPage& page, bool xml, bool emitFloat) {
    std::ostringstream console;  // the warning of an empty page does not matter here
    if (xml) {
        return OCRSerializerXml(page, emitFloat, console).Serialize();
    }
    return OCRSerializerJson(page, emitFloat, console).Serialize();
}

// Whatever the worker writes reads back into a page that the same writer writes byte for byte
// the same: no field, order, number or character is lost on the way.
TEST_P(ResultReaderRoundTrip, ReadingBackAndWritingAgainGivesTheSameDocument) {
    const RoundTripCase& c = GetParam();
    ::testing::internal::CaptureStdout();  // the writers' empty-page warning, if any
    // The comparison is between two writer outputs, not two pages, so a NaN field matches as text
    // even though NaN never compares equal to itself.
    const std::string written = Write(AwkwardPage(), c.xml, c.emitFloat);
    const std::string rewritten = Write(ParseResult(written), c.xml, c.emitFloat);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(written, rewritten);
}

// All four combinations of format and number form, each named by its name field.
INSTANTIATE_TEST_SUITE_P(BothFormsOfBothDocuments, ResultReaderRoundTrip,
                         ::testing::Values(RoundTripCase{"JsonIntegers", false, false},
                                           RoundTripCase{"JsonReals", false, true},
                                           RoundTripCase{"XmlIntegers", true, false},
                                           RoundTripCase{"XmlReals", true, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Reads the form with real numbers from each writer and checks the values field by field.
TEST(ResultReaderTest, FieldsLandWhereTheyBelong) {
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "XML" : "JSON");
        const OCRPage page = ParseResult(Write(AwkwardPage(), xml, true));
        ASSERT_EQ(2u, page.paragraphs.size());  // the one without lines is not written
        const OCRLine& line = page.paragraphs[0].lines[0];
        EXPECT_EQ(100.0, line.x);
        EXPECT_EQ(220.5, line.y);
        EXPECT_EQ(230.25, line.length);
        EXPECT_EQ(20.0, line.height);
        // JSON drops the word with no text, so the line has 3 words there and 4 in XML;
        // words.back() is the UTF-8 word either way.
        ASSERT_EQ(xml ? 4u : 3u, line.words.size());  // JSON leaves the textless word out
        const OCRWord& second = line.words[1];
        EXPECT_EQ(210.75, second.x);
        EXPECT_EQ(119.5, second.length);
        EXPECT_EQ(12.0, second.fontSize);
        EXPECT_EQ("a&b<c>\"d'\te\\f", second.text);
        EXPECT_EQ(1, second.orientation);
        const OCRWord& last = line.words.back();
        EXPECT_EQ("caf\xC3\xA9 \xE6\x97\xA5", last.text);
        EXPECT_EQ(-3.25, last.x);
        EXPECT_EQ(3, last.orientation);
        if (xml) {
            EXPECT_EQ("", line.words[2].text);
            EXPECT_EQ(0.0, line.words[2].fontSize);
        }
        EXPECT_TRUE(page.paragraphs[0].lines[1].words.empty());
        // Index 1 is the third paragraph built, because the empty one was not written.
        EXPECT_TRUE(std::isnan(page.paragraphs[1].lines[0].length));
    }
}

// Each malformed document must produce exactly this message; "{\"Page\": " is 9 bytes long, so
// byte 9 is where the input ends.
TEST(ResultReaderTest, WhatIsNoResultGetsOneMessage) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "neither a JSON nor an XML result document"},
        {"Page", "neither a JSON nor an XML result document"},
        {"{\"Page\": ", "not well-formed JSON at byte 9"},
        {"{}", "a JSON object lacks \"Page\""},
        {"{\"Page\": {\"Para\": 3}}", "\"Para\" is not an array"},
        {"{\"Page\": {\"Para\": [{\"Line\": [{\"box\": [1, 2, 3], \"Word\": []}]}]}}",
         "a line's \"box\" does not hold four numbers"},
        {"{\"Page\": {\"Para\": [{\"Line\": [{\"box\": [1, 2, 3, \"4\"], \"Word\": []}]}]}}",
         "\"box\" is not a number"},
        {"{\"Page\": {\"Para\": [{\"Line\": [{\"box\": [1, 2, 3, 4], \"Word\": [{\"x\": 1, "
         "\"y\": 2, \"length\": 3, \"font-size\": 4, \"text\": \"a\", \"orientation\": "
         "\"Q\"}]}]}]}}",
         "unknown word orientation \"Q\""},
        {"<Page><Para>", "not well-formed XML: Error reading Element value."},
        {"<Pages />", "expected a \"Page\" element, found \"Pages\""},
        {"<Page><Para id=\"1\"><Line id=\"1\" box=\"1 2 3\" /></Para></Page>",
         "a line's \"box\" does not hold four numbers: \"1 2 3\""},
        {"<Page><Para id=\"1\"><Line id=\"1\" box=\"1 2 3 4 5\" /></Para></Page>",
         "a line's \"box\" does not hold four numbers: \"1 2 3 4 5\""},
        {"<Page><Para id=\"1\"><Line id=\"1\" box=\"1 2 x 4\" /></Para></Page>",
         "\"box\" is not a number: \"x\""},
        {"<Page><Para id=\"1\"><Line id=\"1\" box=\"1 2 3 4\"><Word x=\"1\" /></Line></Para>"
         "</Page>",
         "a \"Word\" element lacks \"y\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_THROW_MSG(ParseResult(c.text), std::runtime_error, c.message);
    }
}

// Plain concatenation, used to build deeply nested input.
std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Nesting deep enough to exhaust the stack of a recursive parser is one error like any other;
// the XML check reads tags as the parser does, so neither quotes nor a declaration hide depth.
TEST(ResultReaderTest, DeepNestingIsOneErrorAndNoCrash) {
    // Shared message for every XML case that exceeds the depth limit of 64.
    const std::string tooDeep = "XML elements nest more than 64 deep";
    // JSON depth alone is not refused: the closed case parses and fails only on the missing
    // "Para". The open cases fail at the end of input, byte 9 + 200000 = 200009 and 5 × 100000 =
    // 500000. In XML, Page plus 64 nested elements makes 65, one over the limit. Quoted '>' or
    // '/>' and a declaration spanning "<!--" must not hide nesting, while any "<!" or a later "<?"
    // is refused outright.
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"JSON arrays 200000 deep", "{\"Page\": " + Repeated("[", 200000),
         "not well-formed JSON at byte 200009"},
        {"JSON arrays closed", "{\"Page\": " + Repeated("[", 200000) + Repeated("]", 200000) + "}",
         "a JSON object lacks \"Para\""},
        {"JSON objects 100000 deep", Repeated("{\"a\":", 100000),
         "not well-formed JSON at byte 500000"},
        {"XML elements 50000 deep", Repeated("<a>", 50000), tooDeep},
        {"XML elements 65 deep", "<Page>" + Repeated("<a>", 64) + Repeated("</a>", 64) + "</Page>",
         tooDeep},
        {"a '/>' inside a value ends no element", Repeated("<a x=\"/>\">", 100), tooDeep},
        {"a '>' inside a value ends no tag", Repeated("<a x='\">'>", 100), tooDeep},
        {"a declaration hides no element",
         "<?xml version=\"><!--\"?>" + Repeated("<a>", 100) + "-->", tooDeep},
        {"a comment", "<Page><!-- note --></Page>", "not a result document: it holds \"<!\""},
        {"CDATA", "<Page><![CDATA[x]]></Page>", "not a result document: it holds \"<!\""},
        {"a later declaration", "<Page><?x?></Page>", "not a result document: it holds \"<?\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MSG(ParseResult(c.text), std::runtime_error, c.message);
    }
    // Elements side by side, closed or bare, nest no deeper; a leading declaration is read over.
    const std::string words = Repeated("<Word />", 1000) + Repeated("<Word>a</Word>", 1000);
    // 2000 sibling Word elements, bare or closed, stay within the limit, and a declaration at the
    // very start is accepted.
    EXPECT_EQ(2000u, ParseResult("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Page><Para><Line "
                                 "box=\"1 2 3 4\">" +
                                 words + "</Line></Para></Page>")
                         .paragraphs[0]
                         .lines[0]
                         .words.size());
}

// The message names the path and gives the system's reason.
TEST(ResultReaderTest, FileErrorsNameTheFile) {
    EXPECT_THROW_MSG(ReadResultFile("/nonexistent/page.json"), std::runtime_error,
                     "cannot read result \"/nonexistent/page.json\": No such file or directory");
}

}  // namespace
}  // namespace orv::tools
