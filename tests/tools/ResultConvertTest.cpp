#include <allheaders.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "page_layout/LeptonicaHandles.h"
#include "tests/ocr_result/PageBuilders.h"
#include "tests/tools/ConvertTools.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 900;
constexpr int kHeight = 600;
constexpr int kDpi = 300;

class ResultConvertTest : public ConvertTest {
  protected:
    void SetUp() override {
        ConvertTest::SetUp();
        m_page = m_folder / "page.png";
        ASSERT_EQ(0, pixWrite(m_page.c_str(), WhitePage(kWidth, kHeight, kDpi, 8).get(), IFF_PNG));
    }

    fs::path m_page;
};

// The text layer carries every script the worker reads, and characters beyond the first 65536
// as well: searching finds each word over its box, and copying gives the lines in order.
TEST_F(ResultConvertTest, EveryScriptIsFoundOverItsBoxAndCopiesInLines) {
    const struct {
        const char* script;
        std::vector<std::string> words;
    } cases[] = {
        {"Latin with accents", {"Größe", "café", "naïve"}},
        {"Cyrillic", {"Зимой", "деревне", "темнеет"}},
        {"Greek", {"Καλημέρα", "κόσμε"}},
        {"Chinese", {"图书馆", "阅览室"}},
        {"Japanese", {"商店街", "スーパー"}},
        {"Korean", {"작은", "사진을"}},
        {"beyond the Basic Multilingual Plane",
         {"\xF0\xA0\x80\x80\xF0\xA0\x80\x81", "\xF0\x9F\x93\x9C"}},
    };
    std::vector<std::vector<std::string>> lines;
    std::string expectedText;
    for (const auto& c : cases) {
        lines.push_back(c.words);
        for (std::size_t i = 0; i < c.words.size(); ++i) {
            expectedText += c.words[i] + (i + 1 < c.words.size() ? " " : "\n");
        }
    }
    const OCRPage page = LinesOfWords(lines);
    const fs::path pdf = m_folder / "scripts.pdf";
    const ProcessOutcome run = ConvertTo("pdf", {WriteResult("scripts.json", page)}, m_page, pdf);
    ASSERT_EQ(0, run.status) << run.console;
    EXPECT_EQ("", run.console);

    const std::vector<std::vector<BoxedWord>> found = PdfWords(pdf, kDpi);
    ASSERT_EQ(1u, found.size());
    ExpectSameWords(InBoxOrder(ResultWords(page, kHeight)), InBoxOrder(found[0]), 0.1);

    const ProcessOutcome text = RunCommand("pdftotext -raw " + Quoted(pdf.string()) + " -");
    EXPECT_EQ(expectedText + "\f", text.console);
}

// The checks of the PDF tools: no structural error, and the one font embedded, with a map back
// to Unicode.
TEST_F(ResultConvertTest, PdfPassesQpdfCheckWithItsFontEmbedded) {
    const fs::path pdf = m_folder / "page.pdf";
    const ProcessOutcome run = ConvertTo(
        "pdf", {WriteResult("page.json", LinesOfWords({{"Hello", "world"}}))}, m_page, pdf);
    ASSERT_EQ(0, run.status) << run.console;
    const ProcessOutcome check = RunCommand("qpdf --check " + Quoted(pdf.string()) + " 2>&1");
    EXPECT_EQ(0, check.status) << check.console;
    EXPECT_NE(std::string::npos, check.console.find("No syntax or stream encoding errors"))
        << check.console;
    const ProcessOutcome fonts = RunCommand("pdffonts " + Quoted(pdf.string()) + " 2>&1");
    std::istringstream rows(fonts.console);
    std::vector<std::string> lines;
    for (std::string row; std::getline(rows, row);) {
        lines.push_back(row);
    }
    ASSERT_EQ(3u, lines.size()) << fonts.console;  // heading, rule, one font
    std::istringstream font(lines[2]);
    std::string name, type1, type2, encoding, embedded, subset, unicode;
    font >> name >> type1 >> type2 >> encoding >> embedded >> subset >> unicode;
    EXPECT_EQ("GlyphLessFont", name);
    EXPECT_EQ("CID TrueType", type1 + " " + type2);
    EXPECT_EQ("Identity-H", encoding);
    EXPECT_EQ("yes", embedded);
    EXPECT_EQ("yes", unicode);
}

// Turned text runs along its lines: each word's text lies over its box whichever way the page
// was turned.
TEST_F(ResultConvertTest, TurnedTextLiesOverItsBoxes) {
    // A result of each orientation letter, its numbers as the worker writes them for a line
    // with two words (see LocateBoxes for what they mean).
    const struct {
        const char* orientation;
        int code;
        OCRLine line;
    } cases[] = {
        {"up", 0,
         MakeLine(
             100, 300, 500, 60,
             {MakeWord(100, 300, 200, 10, "upright", 0), MakeWord(350, 290, 250, 10, "text", 0)})},
        {"turned right", 1,
         MakeLine(
             300, 100, 400, 50,
             {MakeWord(300, 100, 150, 10, "reads", 1), MakeWord(300, 300, 200, 10, "down", 1)})},
        {"upside down", 2,
         MakeLine(
             700, 200, 500, 60,
             {MakeWord(700, 200, 200, 10, "upside", 2), MakeWord(450, 210, 250, 10, "down", 2)})},
        {"turned left", 3,
         MakeLine(400, 500, 400, 50,
                  {MakeWord(400, 350, 150, 10, "reads", 3), MakeWord(400, 150, 200, 10, "up", 3)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const OCRPage page = MakePage({{c.line}});
        const fs::path pdf = m_folder / (std::string(c.orientation) + ".pdf");
        const ProcessOutcome run =
            ConvertTo("pdf", {WriteResult("turned.json", page)}, m_page, pdf);
        ASSERT_EQ(0, run.status) << run.console;
        const std::vector<std::vector<BoxedWord>> found = PdfWords(pdf, kDpi);
        ASSERT_EQ(1u, found.size());
        ExpectSameWords(InBoxOrder(ResultWords(page, kHeight)), InBoxOrder(found[0]), 0.1);
    }
}

}  // namespace
}  // namespace orv::test
