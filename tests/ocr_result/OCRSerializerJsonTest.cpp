/*
 * Checks OCRSerializerJson end to end. The constructor takes a page, the integer-or-real choice
 * and a console stream. An empty page writes its warning to the console at construction. Serialize
 * returns the whole document from the serializer's own copy of the page and can be called more
 * than once. Expected documents are compared byte for byte in the writer's layout. Integer mode
 * rounds halves to the even neighbour, and words with no text or a non-positive font size are
 * dropped. Non-finite numbers become null, so the output always parses as strict JSON.
 */
#include "ocr_result/OCRSerializerJson.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "tests/ocr_result/PageBuilders.h"

namespace orv {
namespace {

using namespace std::string_literals;
using test::MakeLine;
using test::MakePage;
using test::MakeWord;
using test::OneLinePage;

// Both worked examples come from the same page. In integer mode 210.75→211, 102.5→102, 119.5→120,
// 220.5→220, 230.25→230 and font size 10.5→10. The real-mode version keeps each value, adding ".0"
// where it is integral.
const char* const kExampleIntegers = R"json({
    "Page": {
        "Para": [
            {
                "Line": [
                    {
                        "box": [100, 220, 230, 20],
                        "Word": [
                            {
                                "x": 100,
                                "y": 220,
                                "length": 102,
                                "font-size": 12,
                                "text": "Hello",
                                "orientation": "U"
                            },
                            {
                                "x": 211,
                                "y": 220,
                                "length": 120,
                                "font-size": 12,
                                "text": "world",
                                "orientation": "U"
                            }]
                    }]
            },
            {
                "Line": [
                    {
                        "box": [100, 260, 40, 18],
                        "Word": [
                            {
                                "x": 100,
                                "y": 260,
                                "length": 40,
                                "font-size": 10,
                                "text": "End",
                                "orientation": "U"
                            }]
                    }]
            }]
    }
})json";

const char* const kExampleReals = R"json({
    "Page": {
        "Para": [
            {
                "Line": [
                    {
                        "box": [100.0, 220.5, 230.25, 20.0],
                        "Word": [
                            {
                                "x": 100.0,
                                "y": 220.5,
                                "length": 102.5,
                                "font-size": 12.0,
                                "text": "Hello",
                                "orientation": "U"
                            },
                            {
                                "x": 210.75,
                                "y": 220.5,
                                "length": 119.5,
                                "font-size": 12.0,
                                "text": "world",
                                "orientation": "U"
                            }]
                    }]
            },
            {
                "Line": [
                    {
                        "box": [100.0, 260.0, 40.0, 18.0],
                        "Word": [
                            {
                                "x": 100.0,
                                "y": 260.0,
                                "length": 40.0,
                                "font-size": 10.5,
                                "text": "End",
                                "orientation": "U"
                            }]
                    }]
            }]
    }
})json";

// Even with nothing to show, the document keeps "Page" and an empty "Para" array.
const char* const kEmptyDocument = R"json({
    "Page": {
        "Para": []
    }
})json";

// A line's document part as the serializer lays it out one level deep in "Line".
std::string LineWithWords(const std::string& box, const std::string& words) {
    // Builds the expected document for one paragraph holding one line. The given box text follows
    // "box": and the word array follows "Word": at the indent the writer uses at that depth.
    return R"json({
    "Page": {
        "Para": [
            {
                "Line": [
                    {
                        "box": )json" +
           box + ",\n                        \"Word\": " + words + R"json(
                    }]
            }]
    }
})json";
}

std::string Serialize(const OCRPage& page, bool emitFloat, std::ostream& console) {
    // A temporary serializer is enough here because Serialize returns the full text, and anything
    // written to the console lands in the caller's stream.
    return OCRSerializerJson(page, emitFloat, console).Serialize();
}

// For the cases whose console lines do not matter.
std::string Serialize(const OCRPage& page, bool emitFloat) {
    // Console output is collected here and then dropped.
    std::ostringstream console;
    return Serialize(page, emitFloat, console);
}

TEST(OCRSerializerJsonTest, WritesTheWorkedExampleByteForByte) {
    std::ostringstream console;
    // Both calls share one console, so the final check covers both modes.
    EXPECT_EQ(kExampleIntegers, Serialize(test::WorkedExamplePage(), false, console));
    EXPECT_EQ(kExampleReals, Serialize(test::WorkedExamplePage(), true, console));
    EXPECT_EQ("", console.str()) << "a page with paragraphs gives no warning";
}

TEST(OCRSerializerJsonTest, EmptyPageWarnsOnceAndStillWritesADocument) {
    for (const bool emitFloat : {false, true}) {
        std::ostringstream console;
        const OCRSerializerJson serializer(OCRPage{}, emitFloat, console);
        // The warning is checked before Serialize runs, showing it is written by the constructor.
        EXPECT_EQ(test::kEmptyPageWarningLine, console.str());
        EXPECT_EQ(kEmptyDocument, serializer.Serialize());
        EXPECT_EQ(test::kEmptyPageWarningLine, console.str()) << "Serialize adds nothing";
    }
}

TEST(OCRSerializerJsonTest, ParagraphsWithoutLinesLeaveNoTraceAndNoWarning) {
    std::ostringstream console;
    // Two paragraphs with no lines give the same text as an empty page, but no warning, because
    // the page does have paragraphs.
    EXPECT_EQ(kEmptyDocument, Serialize(MakePage({{}, {}}), false, console));
    EXPECT_EQ("", console.str());
}

TEST(OCRSerializerJsonTest, WordsWithoutTextOrFontSizeAreLeftOut) {
    const OCRPage page = OneLinePage({
        MakeWord(1, 1, 1, 12.0, ""),
        MakeWord(1, 1, 1, 0.0, "zero"),
        MakeWord(1, 1, 1, -4.0, "negative"),
        MakeWord(1, 1, 1, std::nan(""), "nan size"),
    });
    // Words with empty text or a font size that is zero, negative or NaN are all dropped. The line
    // still appears, with the box OneLinePage gives it and an empty word array.
    EXPECT_EQ(LineWithWords("[1, 2, 3, 4]", "[]"), Serialize(page, false));
}

TEST(OCRSerializerJsonTest, LineWithoutWordsKeepsItsBoxAndAnEmptyWordArray) {
    // In real mode the integral box values are printed with ".0".
    EXPECT_EQ(LineWithWords("[1.0, 2.0, 3.0, 4.0]", "[]"), Serialize(OneLinePage({}), true));
}

TEST(OCRSerializerJsonTest, OrientationCodesBecomeLetters) {
    const struct {
        int code;
        const char* letter;
    } cases[] = {{0, "U"}, {1, "R"}, {2, "D"}, {3, "L"}};
    for (const auto& c : cases) {
        const std::string document =
            Serialize(OneLinePage({MakeWord(0, 0, 0, 1, "w", c.code)}), false);
        EXPECT_NE(std::string::npos,
                  document.find(std::string("\"orientation\": \"") + c.letter + "\""))
            << "code " << c.code;
    }
}

TEST(OCRSerializerJsonTest, NegativeAndOutOfRangeNumbersKeepTheirValue) {
    // In integer mode the box becomes -3, 5000000000, 2147483648 (2147483648.5 rounded to the even
    // neighbour) and 1e19 in full. The word values -3.5, -2.5, 0.5 and 1.5 become -4, -2, 0 and 2.
    const OCRPage page = MakePage(
        {{MakeLine(-3.25, 5e9, 2147483648.5, 1e19, {MakeWord(-3.5, -2.5, 0.5, 1.5, "w")})}});
    const std::string integers = Serialize(page, false);
    EXPECT_NE(std::string::npos,
              integers.find("\"box\": [-3, 5000000000, 2147483648, 10000000000000000000]"))
        << integers;
    EXPECT_NE(std::string::npos, integers.find("\"x\": -4,\n")) << integers;
    EXPECT_NE(std::string::npos, integers.find("\"y\": -2,\n")) << integers;
    EXPECT_NE(std::string::npos, integers.find("\"length\": 0,\n")) << integers;
    EXPECT_NE(std::string::npos, integers.find("\"font-size\": 2,\n")) << integers;

    // Real mode keeps each value exactly and adds ".0" to the integral ones.
    const std::string reals = Serialize(page, true);
    EXPECT_NE(std::string::npos,
              reals.find("\"box\": [-3.25, 5000000000.0, 2147483648.5, 10000000000000000000.0]"))
        << reals;
    EXPECT_NE(std::string::npos, reals.find("\"x\": -3.5,\n")) << reals;
}

TEST(OCRSerializerJsonTest, WordTextIsEscapedAndNonAsciiCopied) {
    const std::string text = "say \"hi\"\\\t\x01 caf\xC3\xA9 <&>'\0end"s;
    const std::string document = Serialize(OneLinePage({MakeWord(0, 0, 0, 1, text)}), false);
    EXPECT_NE(
        std::string::npos,
        document.find("\"text\": \"say \\\"hi\\\"\\\\\\t\\u0001 caf\xC3\xA9 <&>'\\u0000end\",\n"))
        << document;
}

// Whatever the numbers and bytes, the document must stay strict JSON that reads back unchanged.
TEST(OCRSerializerJsonTest, DocumentParsesBackWithAwkwardValues) {
    // NaN and both infinities must turn into null. 1e300, the subnormal 1e-310 and 1e308 must stay
    // numbers. The text mixes a control byte, DEL, a three-byte UTF-8 character and a zero byte.
    const double inf = std::numeric_limits<double>::infinity();
    const std::string text = "q\"\\\x1F\x7F\xE2\x82\xAC\0z"s;
    const OCRPage page = MakePage(
        {{MakeLine(std::nan(""), inf, -inf, 1e300, {MakeWord(-inf, 1e-310, 1e308, 7.0, text)})}});
    for (const bool emitFloat : {false, true}) {
        const std::string document = Serialize(page, emitFloat);
        rapidjson::Document parsed;
        // Full-precision parsing lets 1e308 compare exactly, including when integer mode writes it
        // as a 309-digit integer.
        parsed.Parse<rapidjson::kParseFullPrecisionFlag>(document.c_str(), document.size());
        ASSERT_FALSE(parsed.HasParseError()) << document;
        const auto& line = parsed["Page"]["Para"][0]["Line"][0];
        EXPECT_TRUE(line["box"][0].IsNull());
        EXPECT_TRUE(line["box"][1].IsNull());
        EXPECT_TRUE(line["box"][3].IsNumber());
        const auto& word = line["Word"][0];
        EXPECT_EQ(text, std::string(word["text"].GetString(), word["text"].GetStringLength()));
        EXPECT_EQ(1e308, word["length"].GetDouble());
    }
}

TEST(OCRSerializerJsonTest, KeepsItsOwnCopyOfThePage) {
    std::ostringstream console;
    OCRPage page = test::WorkedExamplePage();
    const OCRSerializerJson serializer(page, false, console);
    // Clearing the caller's page after construction leaves the output unchanged, which shows the
    // serializer holds its own copy.
    page.paragraphs.clear();
    EXPECT_EQ(kExampleIntegers, serializer.Serialize());
    EXPECT_EQ(kExampleIntegers, serializer.Serialize()) << "Serialize can be repeated";
}

}  // namespace
}  // namespace orv
