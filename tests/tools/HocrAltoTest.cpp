#include <allheaders.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/JobText.h"
#include "tests/tools/ConvertTools.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 600;
constexpr int kHeight = 400;

// The same page as the worker writes it for a job with use_page_coords and a scale: y counted
// up from the bottom edge, every number scaled. Upright words only.
OCRPage InPageCoordinates(OCRPage page, double scale) {
    for (OCRParagraph& paragraph : page.paragraphs) {
        for (OCRLine& line : paragraph.lines) {
            line = MakeLine(line.x * scale, (kHeight - line.y) * scale, line.length * scale,
                            line.height * scale, line.words);
            for (OCRWord& word : line.words) {
                word = MakeWord(word.x * scale, (kHeight - word.y) * scale, word.length * scale,
                                word.fontSize, word.text);
            }
        }
    }
    return page;
}

std::string ClassOf(const TiXmlElement& element) {
    const char* value = element.Attribute("class");
    return value != nullptr ? value : "";
}

int CountClass(const TiXmlNode& root, const char* tag, const std::string& hocrClass) {
    int count = 0;
    for (const TiXmlElement* element : Elements(root, tag)) {
        count += ClassOf(*element) == hocrClass;
    }
    return count;
}

class HocrAltoTest : public ConvertTest {
  protected:
    void SetUp() override {
        ConvertTest::SetUp();
        // A two-page TIFF: the first page read, the second not.
        m_input = m_folder / "scan.tif";
        const PixPtr page = WhitePage(kWidth, kHeight, 300, 8);
        ASSERT_EQ(0, pixWriteTiff(m_input.c_str(), page.get(), IFF_TIFF_ZIP, "w"));
        ASSERT_EQ(0, pixWriteTiff(m_input.c_str(), page.get(), IFF_TIFF_ZIP, "a"));
        m_result = WriteResult("scan-p1.json", m_page);
    }

    const OCRPage m_page = LinesOfWords({{"alpha", "beta", "gamma"}, {"delta"}});
    fs::path m_input;
    fs::path m_result;
};

// hOCR: a page per page, an area and a paragraph per paragraph, the words and their boxes as the
// result holds them, in its order, and the language named.
TEST_F(HocrAltoTest, HocrHoldsTheResultsWordsAndBoxesPageByPage) {
    const fs::path hocr = m_folder / "scan.hocr";
    const ProcessOutcome run =
        ConvertTo("hocr", {m_result, "-"}, m_input, hocr, "--lang 'rus eng'");
    ASSERT_EQ(0, run.status) << run.console;
    EXPECT_EQ("", run.console);

    const std::vector<std::vector<BoxedWord>> pages = HocrWords(hocr);
    ASSERT_EQ(2u, pages.size());
    ExpectSameWords(ResultWords(m_page, kHeight), pages[0], 0.0);
    EXPECT_TRUE(pages[1].empty());

    TiXmlDocument document;
    ParseXml(ReadWholeFile(hocr), document);
    EXPECT_EQ(2, CountClass(document, "div", "ocr_carea"));
    EXPECT_EQ(2, CountClass(document, "p", "ocr_par"));
    EXPECT_EQ(2, CountClass(document, "span", "ocr_line"));
    EXPECT_EQ(4, CountClass(document, "span", "ocrx_word"));
    const std::vector<const TiXmlElement*> html = Elements(document, "html");
    ASSERT_EQ(1u, html.size());
    EXPECT_STREQ("ru", html[0]->Attribute("lang"));
    for (const TiXmlElement* div : Elements(document, "div")) {
        if (ClassOf(*div) == "ocr_page") {
            const std::string title = div->Attribute("title");
            EXPECT_NE(std::string::npos, title.find("image \"scan.tif\"; bbox 0 0 600 400"))
                << title;
        }
    }
    // An empty page is written with an end tag, which HTML readers need.
    const std::string text = ReadWholeFile(hocr);
    const auto emptyPage = text.find("ppageno 1;");
    ASSERT_NE(std::string::npos, emptyPage);
    EXPECT_EQ("></div>", text.substr(text.find('>', emptyPage), 7));
}

// ALTO: a Page per page with its size, a TextBlock per paragraph in the language given, Strings
// with the words' positions in pixels, and a space between the words of a line.
TEST_F(HocrAltoTest, AltoHoldsTheResultsWordsAndPositionsPageByPage) {
    const fs::path alto = m_folder / "scan.alto.xml";
    const ProcessOutcome run = ConvertTo("alto", {m_result, "-"}, m_input, alto, "--lang kor");
    ASSERT_EQ(0, run.status) << run.console;

    const std::vector<std::vector<BoxedWord>> pages = AltoWords(alto);
    ASSERT_EQ(2u, pages.size());
    ExpectSameWords(ResultWords(m_page, kHeight), pages[0], 0.0);
    EXPECT_TRUE(pages[1].empty());

    TiXmlDocument document;
    ParseXml(ReadWholeFile(alto), document);
    for (const TiXmlElement* page : Elements(document, "Page")) {
        EXPECT_STREQ("600", page->Attribute("WIDTH"));
        EXPECT_STREQ("400", page->Attribute("HEIGHT"));
        EXPECT_EQ(1u, Elements(*page, "PrintSpace").size());
    }
    const std::vector<const TiXmlElement*> blocks = Elements(document, "TextBlock");
    ASSERT_EQ(2u, blocks.size());
    for (const TiXmlElement* block : blocks) {
        EXPECT_STREQ("ko", block->Attribute("LANG"));
    }
    EXPECT_EQ(2u, Elements(document, "TextLine").size());
    const std::vector<const TiXmlElement*> spaces = Elements(document, "SP");
    ASSERT_EQ(2u, spaces.size());  // between alpha, beta and gamma
    EXPECT_STREQ("200", spaces[0]->Attribute("HPOS"));
    EXPECT_STREQ("30", spaces[0]->Attribute("WIDTH"));
    const std::vector<const TiXmlElement*> units = Elements(document, "MeasurementUnit");
    ASSERT_EQ(1u, units.size());
    EXPECT_STREQ("pixel", units[0]->GetText());
}

// A host's results in page coordinates and other units land on the same pixels once the
// converter is told the convention, by options or by the job file.
TEST_F(HocrAltoTest, ResultsOfOtherConventionsLandOnTheSamePixels) {
    const fs::path expected = m_folder / "pixels.hocr";
    ASSERT_EQ(0, ConvertTo("hocr", {m_result, "-"}, m_input, expected).status);
    const fs::path scaled = WriteResult("scaled.json", InPageCoordinates(m_page, 0.5));
    const fs::path job = m_folder / "host.job.json";
    std::ofstream(job) << JobText()
                              .Set("scalar_w", "\"0.5\"")
                              .Set("scalar_h", "\"0.5\"")
                              .Set("use_page_coords", "true")
                              .Text();
    for (const std::string& options : {std::string("--page-coords --scale 0.5"),
                                       std::string("--page-coords --scale-w 0.5 --scale-h 0.5"),
                                       "--job " + Quoted(job.string())}) {
        SCOPED_TRACE(options);
        const fs::path hocr = m_folder / "scaled.hocr";
        const ProcessOutcome run = ConvertTo("hocr", {scaled, "-"}, m_input, hocr, options);
        ASSERT_EQ(0, run.status) << run.console;
        EXPECT_EQ(ReadWholeFile(expected), ReadWholeFile(hocr));
    }
}

}  // namespace
}  // namespace orv::test
