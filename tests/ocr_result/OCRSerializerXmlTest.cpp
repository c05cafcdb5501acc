/*
 * Tests that OCRSerializerXml writes an OCRPage as an indented XML document, checked byte for byte
 * in either integer or real number form. Each test builds a page with the PageBuilders helpers,
 * constructs a serializer from the page, the number-form flag and a console stream, then compares
 * what Serialize returns. Warnings go to the console when the serializer is constructed, not when
 * Serialize runs. Serialize is called on a const serializer and gives the same text on repeated
 * calls.
 */
#include "ocr_result/OCRSerializerXml.h"

#include <gtest/gtest.h>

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

// Integer form rounds halves to the even neighbour: 102.5 gives 102, 119.5 gives 120, 220.5 gives
// 220 and font size 10.5 gives 10, while 210.75 gives 211. The third word has empty text and font
// size 0, so it is written as a bare <Word />. The linesless middle paragraph is skipped, so the
// End paragraph gets id 2.
const char* const kExampleIntegers =
    R"xml(<Page>
    <Para id="1">
        <Line id="1" box="100 220 230 20">
            <Word x="100" y="220" length="102" font-size="12" orientation="U">Hello</Word>
            <Word x="211" y="220" length="120" font-size="12" orientation="U">world</Word>
            <Word />
        </Line>
    </Para>
    <Para id="2">
        <Line id="1" box="100 260 40 18">
            <Word x="100" y="260" length="40" font-size="10" orientation="U">End</Word>
        </Line>
    </Para>
</Page>
)xml";

// Real form prints every number with six decimals, so 10.5 becomes 10.500000.
const char* const kExampleReals =
    R"xml(<Page>
    <Para id="1">
        <Line id="1" box="100.000000 220.500000 230.250000 20.000000">
            <Word x="100.000000" y="220.500000" length="102.500000" font-size="12.000000" orientation="U">Hello</Word>
            <Word x="210.750000" y="220.500000" length="119.500000" font-size="12.000000" orientation="U">world</Word>
            <Word />
        </Line>
    </Para>
    <Para id="2">
        <Line id="1" box="100.000000 260.000000 40.000000 18.000000">
            <Word x="100.000000" y="260.000000" length="40.000000" font-size="10.500000" orientation="U">End</Word>
        </Line>
    </Para>
</Page>
)xml";

std::string Serialize(const OCRPage& page, bool emitFloat, std::ostream& console) {
    return OCRSerializerXml(page, emitFloat, console).Serialize();
}

// For the cases whose console lines do not matter.
std::string Serialize(const OCRPage& page, bool emitFloat) {
    // Collects the console lines so they do not reach the test's real output.
    std::ostringstream console;
    return Serialize(page, emitFloat, console);
}

// The document of a page with one line holding one written word with the given text.
std::string OneWordDocument(const std::string& content) {
    // Box "1 2 3 4" comes from OneLinePage and the word attributes from MakeWord(0, 0, 0, 1, ...),
    // so only the word content differs between cases.
    return "<Page>\n"
           "    <Para id=\"1\">\n"
           "        <Line id=\"1\" box=\"1 2 3 4\">\n"
           "            <Word x=\"0\" y=\"0\" length=\"0\" font-size=\"1\" orientation=\"U\">" +
           content +
           "</Word>\n"
           "        </Line>\n"
           "    </Para>\n"
           "</Page>\n";
}

TEST(OCRSerializerXmlTest, WritesTheWorkedExampleByteForByte) {
    std::ostringstream console;
    EXPECT_EQ(kExampleIntegers, Serialize(test::WorkedExamplePage(), false, console));
    EXPECT_EQ(kExampleReals, Serialize(test::WorkedExamplePage(), true, console));
    // Both calls share one console; it stays empty because a page with words gives no warning.
    EXPECT_EQ("", console.str());
}

TEST(OCRSerializerXmlTest, EmptyPageWarnsAndGivesAnEmptyPageElement) {
    for (const bool emitFloat : {false, true}) {
        std::ostringstream console;
        const OCRSerializerXml serializer(OCRPage{}, emitFloat, console);
        // The warning is already there before Serialize is called, so it comes from the
        // constructor.
        EXPECT_EQ(test::kEmptyPageWarningLine, console.str());
        EXPECT_EQ("<Page />\n", serializer.Serialize());
    }
}

TEST(OCRSerializerXmlTest, ParagraphIdsCountOnlyWrittenParagraphsAndLineIdsRestart) {
    std::ostringstream console;
    const OCRLine line = MakeLine(1, 2, 3, 4, {});
    // Paragraphs 0, 2 and 3 have no lines, so the second and fifth are written with ids 1 and 2.
    // Line ids start again at 1 in each paragraph, and lines without words close themselves.
    const OCRPage page = MakePage({{}, {line, line}, {}, {}, {line}});
    EXPECT_EQ(
        "<Page>\n"
        "    <Para id=\"1\">\n"
        "        <Line id=\"1\" box=\"1 2 3 4\" />\n"
        "        <Line id=\"2\" box=\"1 2 3 4\" />\n"
        "    </Para>\n"
        "    <Para id=\"2\">\n"
        "        <Line id=\"1\" box=\"1 2 3 4\" />\n"
        "    </Para>\n"
        "</Page>\n",
        Serialize(page, false, console));
    EXPECT_EQ("", console.str()) << "paragraphs without lines give no warning";
    EXPECT_EQ("<Page />\n", Serialize(MakePage({{}, {}}), false, console));
}

TEST(OCRSerializerXmlTest, WordsWithoutTextOrFontSizeBecomeEmptyElements) {
    // Empty text or a font size of zero or below drops every attribute, leaving <Word />.
    const OCRPage page = OneLinePage({
        MakeWord(1, 1, 1, 12.0, ""),
        MakeWord(1, 1, 1, 0.0, "zero"),
        MakeWord(1, 1, 1, -4.0, "negative"),
    });
    EXPECT_EQ(
        "<Page>\n"
        "    <Para id=\"1\">\n"
        "        <Line id=\"1\" box=\"1 2 3 4\">\n"
        "            <Word />\n"
        "            <Word />\n"
        "            <Word />\n"
        "        </Line>\n"
        "    </Para>\n"
        "</Page>\n",
        Serialize(page, false));
}

TEST(OCRSerializerXmlTest, OrientationCodesBecomeLetters) {
    const struct {
        int code;
        const char* letter;
    } cases[] = {{0, "U"}, {1, "R"}, {2, "D"}, {3, "L"}};
    for (const auto& c : cases) {
        const std::string document =
            Serialize(OneLinePage({MakeWord(0, 0, 0, 1, "w", c.code)}), false);
        EXPECT_NE(std::string::npos,
                  document.find(std::string(" orientation=\"") + c.letter + "\">w</Word>"))
            << "code " << c.code;
    }
}

TEST(OCRSerializerXmlTest, NumbersFollowTheChosenForm) {
    const double inf = std::numeric_limits<double>::infinity();
    // Values beyond int range, NaN and infinity. In integer form 5e9 and 1e19 are written in full,
    // 2147483648.5 and -2.5 round to even, and -3.25 gives -3. Font size 0.5 prints as 0, but the
    // word keeps its attributes because the size is still positive.
    const OCRPage page = MakePage({{MakeLine(-3.25, 5e9, 2147483648.5, std::nan(""),
                                             {MakeWord(-2.5, 1e19, inf, 0.5, "w")})}});
    const std::string integers = Serialize(page, false);
    EXPECT_NE(std::string::npos, integers.find("box=\"-3 5000000000 2147483648 nan\"")) << integers;
    EXPECT_NE(std::string::npos,
              integers.find("<Word x=\"-2\" y=\"10000000000000000000\" length=\"inf\" "
                            "font-size=\"0\" orientation=\"U\">w</Word>"))
        << integers;

    const std::string reals = Serialize(page, true);
    // NaN and infinity print as nan and inf in both forms.
    EXPECT_NE(std::string::npos,
              reals.find("box=\"-3.250000 5000000000.000000 2147483648.500000 nan\""))
        << reals;
    EXPECT_NE(std::string::npos,
              reals.find("<Word x=\"-2.500000\" y=\"10000000000000000000.000000\" "
                         "length=\"inf\" font-size=\"0.500000\" orientation=\"U\">w</Word>"))
        << reals;
}

struct EscapeCase {
    std::string text;
    std::string content;
};

// What TinyXML 2.6.2 as packaged by Debian writes; every "&" is escaped, so recognised text
// cannot smuggle a character reference into the document.
TEST(OCRSerializerXmlTest, WordTextIsEscapedAsTheLibraryDoes) {
    // Control characters become hex character references. Bytes from 0x7F up, backslash, and even
    // the invalid lone 0xFF byte pass through unchanged. The "s" literals keep the embedded NUL,
    // which a plain C string would end at.
    const EscapeCase cases[] = {
        {"plain", "plain"},
        {"Smith & Sons", "Smith &amp; Sons"},
        {"&#x41;", "&amp;#x41;"},
        {"&#x", "&amp;#x"},
        {"&amp;", "&amp;amp;"},
        {"<b>x</b>", "&lt;b&gt;x&lt;/b&gt;"},
        {"\"quoted\"", "&quot;quoted&quot;"},
        {"it's", "it&apos;s"},
        {"a\tb\nc\rd", "a&#x09;b&#x0A;c&#x0D;d"},
        {"\x01\x1F"s, "&#x01;&#x1F;"},
        {"nul\0byte"s, "nul&#x00;byte"},
        {"back\\slash \x7F", "back\\slash \x7F"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xFF", "caf\xC3\xA9 \xE2\x82\xAC \xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OneWordDocument(c.content),
                  Serialize(OneLinePage({MakeWord(0, 0, 0, 1, c.text)}), false))
            << "text " << c.content;
    }
}

TEST(OCRSerializerXmlTest, KeepsItsOwnCopyOfThePage) {
    std::ostringstream console;
    OCRPage page = test::WorkedExamplePage();
    const OCRSerializerXml serializer(page, false, console);
    // Changing the caller's page after construction must not change the output, which both calls
    // compare against the unchanged example.
    page.paragraphs.front().lines.front().words.clear();
    EXPECT_EQ(kExampleIntegers, serializer.Serialize());
    EXPECT_EQ(kExampleIntegers, serializer.Serialize());
}

}  // namespace
}  // namespace orv
