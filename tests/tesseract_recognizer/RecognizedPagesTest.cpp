// Recognition of the committed test pages: words, orientation, boxes on ink, table zones, German
// text and font sizes. Each page is recognised once and shared by the tests that look at it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "idrs/ContentWalk.h"
#include "idrs/Recognizer.h"
#include "tesseract_recognizer/PageReader.h"
#include "tesseract_recognizer/TesseractRecognizer.h"
#include "tests/support/EveryLanguage.h"
#include "tests/support/TestPages.h"
#include "tests/tesseract_recognizer/InstalledModels.h"
#include "tests/tesseract_recognizer/SharedRecognizer.h"

namespace orv {
namespace {

using test::BitmapBox;
using test::PageBitmap;

std::string PagePath(const std::string& name) {
    return std::string(ORV_TEST_PAGES_DIR) + "/" + name + ".png";
}

std::string WordText(const IDRS::WordData& word) {
    std::string text;
    for (const IDRS::TextElementData& element : word.elements) {
        text += element.text;
    }
    return text;
}

// Every line of the page, text zones and table cells alike, in engine order.
std::vector<const IDRS::TextLineData*> LinesOf(const IDRS::PageContentData& content) {
    std::vector<const IDRS::TextLineData*> lines;
    IDRS::ForEachLine(content,
                      [&lines](const IDRS::TextLineData& line) { lines.push_back(&line); });
    return lines;
}

std::vector<std::string> WordsOf(const IDRS::PageContentData& content) {
    std::vector<std::string> words;
    for (const IDRS::TextLineData* line : LinesOf(content)) {
        for (const IDRS::WordData& word : line->words) {
            words.push_back(WordText(word));
        }
    }
    return words;
}

struct Recognition {
    PageBitmap bitmap;
    IDRS::AnalysisOutcome analysis;
    IDRS::PageContentData content;
};

// One recognizer and one recognition per page and language list for the whole test program.
class PageRecognitions {
  public:
    static IDRS::IRecognizer& Recognizer() { return test::SharedRecognizer(); }

    // Recognises `name` the way the SDK does: a separate analysis, then processing that is told
    // the orientation when the analysis gave a result.
    static const Recognition& Get(const std::string& name,
                                  const std::vector<IDRS::Language>& languages) {
        static std::map<std::pair<std::string, std::vector<IDRS::Language>>, Recognition> cache;
        const auto key = std::make_pair(name, languages);
        const auto found = cache.find(key);
        if (found != cache.end()) {
            return found->second;
        }
        Recognition recognition;
        recognition.bitmap = test::LoadPage(PagePath(name));
        IDRS::AnalysisRequest analysis;
        analysis.detectOrientation = 1;
        analysis.skewDetection = 1;
        recognition.analysis = Recognizer().AnalyzePage(recognition.bitmap.View(), analysis);
        IDRS::RecognitionRequest request;
        request.languages = languages;
        request.runPageAnalysis = true;
        request.runTextRecognition = true;
        request.analysis = analysis;
        if (recognition.analysis.hasResult) {
            request.knownOrientation = recognition.analysis.orientation;
        }
        std::optional<IDRS::PageContentData> content =
            Recognizer().ProcessPage(recognition.bitmap.View(), request);
        EXPECT_TRUE(content.has_value()) << name;
        if (content) {
            recognition.content = std::move(*content);
        }
        return cache.emplace(key, std::move(recognition)).first->second;
    }
};

struct PageCase {
    const char* page;
    std::vector<IDRS::Language> languages;
    IDRS::PageOrientation orientation;  // clockwise turn that makes the page upright
    std::vector<std::string> words;     // some of the words the page must yield
};

// Readable case names in failure messages.
void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.page;
}

const std::vector<std::string> kEnglishWords{"Quarterly",   "Harbour", "terminal", "containers",
                                             "maintenance", "vessels", "extension"};

const std::vector<PageCase> kPages{
    {"english", {0}, 0, kEnglishWords},
    // `convert -rotate 90` turns clockwise; turning it 270 degrees more makes it upright.
    {"english_cw90", {0}, 270, kEnglishWords},
    {"english_180", {0}, 180, kEnglishWords},
    {"english_ccw90", {0}, 90, kEnglishWords},
    {"german",
     {1},
     0,
     {"Prüfung", "Mängel.", "Größere", "Änderungen", "überweisen", "Rückfragen", "Verfügung.",
      "Grüßen", "München"}},
    {"table", {0}, 0, {"Parts", "Supplier", "Quantity", "Washer", "Lindqvist", "1200", "5.75"}},
    {"font_sizes", {0}, 0, {"Large", "heading", "Seventy", "twelve", "point"}},
};

class RecognizedPage : public ::testing::TestWithParam<PageCase> {
  protected:
    const Recognition& Result() const {
        return PageRecognitions::Get(GetParam().page, GetParam().languages);
    }
};

TEST_P(RecognizedPage, YieldsItsWordsInTheFoundOrientation) {
    const Recognition& result = Result();
    EXPECT_EQ(GetParam().orientation, result.content.originalOrientation);
    const std::vector<std::string> words = WordsOf(result.content);
    for (const std::string& expected : GetParam().words) {
        EXPECT_NE(std::find(words.begin(), words.end(), expected), words.end())
            << "missing word " << expected;
    }
}

// Mapped back onto the bitmap, each word box must frame the word's ink to within a few pixels.
TEST_P(RecognizedPage, WordBoxesLieOnTheirInk) {
    constexpr int kTolerance = 6;
    const Recognition& result = Result();
    const PageBitmap& bitmap = result.bitmap;
    int checked = 0;
    for (const IDRS::TextLineData* line : LinesOf(result.content)) {
        for (const IDRS::WordData& word : line->words) {
            const BitmapBox box =
                test::ToBitmap(word.box, GetParam().orientation, static_cast<int>(bitmap.width),
                               static_cast<int>(bitmap.height));
            const BitmapBox around{box.left - kTolerance, box.top - kTolerance,
                                   box.right + kTolerance, box.bottom + kTolerance};
            const BitmapBox ink = test::InkWithin(bitmap, around);
            const std::string text = WordText(word);
            ASSERT_LT(ink.left, ink.right) << "no ink under " << text;
            EXPECT_LE(std::abs(ink.left - box.left), kTolerance) << text;
            EXPECT_LE(std::abs(ink.top - box.top), kTolerance) << text;
            EXPECT_LE(std::abs(ink.right - box.right), kTolerance) << text;
            EXPECT_LE(std::abs(ink.bottom - box.bottom), kTolerance) << text;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// One text element per symbol, each with text and a positive font size.
TEST_P(RecognizedPage, WordsCarrySymbolsWithFontSizes) {
    for (const IDRS::TextLineData* line : LinesOf(Result().content)) {
        EXPECT_FALSE(line->words.empty());
        for (const IDRS::WordData& word : line->words) {
            ASSERT_FALSE(word.elements.empty());
            for (const IDRS::TextElementData& element : word.elements) {
                EXPECT_FALSE(element.text.empty());
                EXPECT_GT(element.fontSize, 0) << WordText(word);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TestPages, RecognizedPage, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase>& testCase) {
                             return std::string(testCase.param.page);
                         });

// The table pages: a ruled grid and an open table (no rules), each one table zone of one cell
// per printed cell, row by row, with the heading above left as text.
TEST(RecognizedTable, IsATableZoneWithOneCellPerPrintedCell) {
    const struct {
        const char* page;
        std::vector<std::string> cells;
    } cases[] = {
        {"table", {"Part", "Supplier", "Quantity", "Price",     "Bolt", "Keller",  "250",
                   "0.40", "Washer",   "Brandt",   "1200",      "0.05", "Bracket", "Novak",
                   "75",   "3.20",     "Hinge",    "Lindqvist", "40",   "5.75"}},
        {"open_table",
         {"Route", "Stops", "Length", "Harbour line", "12", "8.4 km", "Mill road", "7", "3.9 km",
          "North loop", "15", "11.2 km"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const Recognition& result = PageRecognitions::Get(c.page, {0});
        std::vector<const IDRS::ZoneData*> tables;
        for (const IDRS::ZoneData& zone : result.content.zones) {
            if (zone.type == IDRS::kZoneTable) {
                tables.push_back(&zone);
            }
        }
        ASSERT_EQ(1u, tables.size());
        EXPECT_TRUE(tables.front()->groups.empty());
        std::vector<std::string> cells;
        for (const IDRS::TableCellData& cell : tables.front()->cells) {
            std::string text;
            for (const IDRS::TextLineData& line : cell.lines) {
                for (const IDRS::WordData& word : line.words) {
                    text += (text.empty() ? "" : " ") + WordText(word);
                }
            }
            cells.push_back(text);
        }
        EXPECT_EQ(c.cells, cells);
        ASSERT_FALSE(result.content.zones.empty());
        EXPECT_EQ(IDRS::kZoneText, result.content.zones.front().type) << "the heading comes first";
    }
}

// Tesseract runs "13 A" in a narrow cell into one word and leaves the point out of small
// figures ("771.5" as "7715"): the worker parts figures from a letter at a word space's gap and
// puts back a point standing between digits on their baseline. Codes set tight stay one word.
TEST(RecognizedWords, KeepSpacesInNarrowCellsAndPointsInSmallFigures) {
    const struct {
        const char* page;
        std::vector<std::string> words;
    } cases[] = {
        {"grades_table",
         {"Bed", "Grade", "Load", "Code", "12", "13", "A",   "88", "C7", "15", "14", "B",
          "90",  "R2D",   "17",   "13",   "B",  "91", "2nd", "20", "14", "A",  "95", "A47"}},
        {"small_figures",
         {"$619.7", "$612.4", "$638.2", "$660.8", "$697.3", "$704.1", "$733.1", "$758.6", "758.5",
          "801.4", "771.5", "858.1", "857.2", "761.2", "908.3", "1,002.8"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = WordsOf(PageRecognitions::Get(c.page, {0}).content);
        std::vector<std::string> expected = c.words;
        // Compared as bags: the order of a table's cells is another test's concern.
        std::sort(words.begin(), words.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, words) << c.page;
    }
}

// The font_sizes page prints two lines at 24 pt and two at 12 pt, at 300 dpi.
TEST(RecognizedFontSizes, MatchThePrintedSizes) {
    const Recognition& result = PageRecognitions::Get("font_sizes", {0});
    const std::vector<const IDRS::TextLineData*> lines = LinesOf(result.content);
    ASSERT_EQ(4u, lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double low = i < 2 ? 21.0 : 10.5;
        const double high = i < 2 ? 27.0 : 13.5;
        for (const IDRS::WordData& word : lines[i]->words) {
            ASSERT_FALSE(word.elements.empty());
            const double points = word.elements.front().fontSize / 10.0;
            EXPECT_GE(points, low) << WordText(word);
            EXPECT_LE(points, high) << WordText(word);
        }
    }
}

IDRS::RecognitionRequest ReadRequest(std::vector<IDRS::Language> languages) {
    IDRS::RecognitionRequest request;
    request.languages = std::move(languages);
    request.runPageAnalysis = true;
    request.runTextRecognition = true;
    request.analysis.detectOrientation = 1;
    return request;
}

bool HasAll(const std::vector<std::string>& words, const std::vector<std::string>& expected) {
    for (const std::string& word : expected) {
        if (std::find(words.begin(), words.end(), word) == words.end()) {
            ADD_FAILURE() << "missing word " << word;
            return false;
        }
    }
    return true;
}

// Tesseract's layout drops the transcript's line numbers standing alone in the margin, or reads
// the column of them as garbage; the second look reads them, and no word of the text comes twice.
TEST(MissedInk, ReadsMarginNumbersWithoutRepeatingText) {
    const Recognition& result = PageRecognitions::Get("margin_numbers", {0});
    const std::vector<std::string> words = WordsOf(result.content);
    int numbers = 0;
    for (const char* number : {"1", "2", "3", "4", "5", "6"}) {
        numbers += static_cast<int>(std::count(words.begin(), words.end(), number));
    }
    EXPECT_GE(numbers, 5) << "most margin numbers are read";
    EXPECT_LE(numbers, 6);
    for (const char* word : {"Where", "harbour", "building?", "guard", "walked", "canal"}) {
        EXPECT_EQ(1, std::count(words.begin(), words.end(), word)) << word;
    }
}

// A scan of 100 dpi stated as 900 has body text of 1.3 points by the stated figure, too small for
// Tesseract's layout: the layout is analysed at the resolution the page's text tells, so the words
// are still read, also those of the second look at missed ink (the margin numbers), and every
// font size follows the stated resolution as the host expects (12 points print as 1.3).
TEST(ImplausibleResolution, IsCorrectedForTheLayoutOnly) {
    const struct {
        const char* page;
        std::vector<std::string> words;
    } cases[] = {
        {"english", kEnglishWords},
        {"margin_numbers", {"1", "2", "4", "Where", "harbour", "guard", "canal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const PageBitmap page = test::LoadPage(PagePath(c.page), 3, 900, 3);
        IDRS::RecognitionRequest request = ReadRequest({IDRS::kLanguageEnglish});
        request.knownOrientation = 0;
        const auto content = PageRecognitions::Recognizer().ProcessPage(page.View(), request);
        ASSERT_TRUE(content.has_value());
        EXPECT_TRUE(HasAll(WordsOf(*content), c.words));
        for (const IDRS::TextLineData* line : LinesOf(*content)) {
            for (const IDRS::WordData& word : line->words) {
                ASSERT_FALSE(word.elements.empty());
                EXPECT_GE(word.elements.front().fontSize, 9) << WordText(word);
                EXPECT_LE(word.elements.front().fontSize, 20) << WordText(word);
            }
        }
    }
}

// Language detection: the script found by the separate analysis picks the model (grey view here).
TEST(DetectedLanguage, ReadsTheScriptsLanguage) {
    const PageBitmap page = test::LoadPage(PagePath("english"), 1);
    IDRS::AnalysisRequest analysis;
    analysis.detectOrientation = 1;
    analysis.detectLanguage = 1;
    analysis.allowedLanguages = test::EveryLanguage();
    IDRS::IRecognizer& recognizer = PageRecognitions::Recognizer();
    const IDRS::AnalysisOutcome outcome = recognizer.AnalyzePage(page.View(), analysis);
    IDRS::RecognitionRequest request = ReadRequest({IDRS::kLanguageDetect});
    request.analysis = analysis;
    request.knownOrientation = outcome.orientation;
    const auto content = recognizer.ProcessPage(page.View(), request);
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(0u, content->originalOrientation);
    EXPECT_TRUE(HasAll(WordsOf(*content), kEnglishWords));
}

// Without a known orientation, processing finds it (and the script) itself: with no earlier
// analysis, and after an analysis that looked for the script only.
TEST(UnknownOrientation, IsFoundWhileProcessing) {
    const PageBitmap page = test::LoadPage(PagePath("english_180"));
    for (const bool scriptAnalysedFirst : {false, true}) {
        SCOPED_TRACE(scriptAnalysedFirst ? "after a script analysis" : "no analysis");
        const auto recognizer = MakeTesseractRecognizer(test::InstalledModels());
        if (scriptAnalysedFirst) {
            IDRS::AnalysisRequest analysis;
            analysis.detectLanguage = 1;
            recognizer->AnalyzePage(page.View(), analysis);
        }
        const auto content =
            recognizer->ProcessPage(page.View(), ReadRequest({IDRS::kLanguageDetect}));
        ASSERT_TRUE(content.has_value());
        EXPECT_EQ(180u, content->originalOrientation);
        EXPECT_TRUE(HasAll(WordsOf(*content), kEnglishWords));
    }
}

// Layout analysis alone: the zones and the word boxes, no text; a turned page is still found
// turned.
TEST(LayoutOnly, GivesWordsWithoutText) {
    const struct {
        const char* page;
        std::optional<IDRS::PageOrientation> known;
        IDRS::PageOrientation orientation;
    } cases[] = {{"table", 0u, 0}, {"english_cw90", std::nullopt, 270}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const PageBitmap page = test::LoadPage(PagePath(c.page));
        IDRS::RecognitionRequest request = ReadRequest({IDRS::kLanguageEnglish});
        request.runTextRecognition = false;
        request.knownOrientation = c.known;
        const auto content = PageRecognitions::Recognizer().ProcessPage(page.View(), request);
        ASSERT_TRUE(content.has_value());
        EXPECT_EQ(c.orientation, content->originalOrientation);
        const auto lines = LinesOf(*content);
        ASSERT_FALSE(lines.empty());
        for (const IDRS::TextLineData* line : lines) {
            for (const IDRS::WordData& word : line->words) {
                EXPECT_TRUE(word.elements.empty());
                EXPECT_LT(word.box.left, word.box.right);
                EXPECT_LT(word.box.top, word.box.bottom);
            }
        }
    }
}

// Without page analysis the page is read as one block of text.
TEST(SingleBlock, PutsEveryLineInOneTextZone) {
    const PageBitmap page = test::LoadPage(PagePath("font_sizes"));
    IDRS::RecognitionRequest request = ReadRequest({IDRS::kLanguageEnglish});
    request.runPageAnalysis = false;
    request.knownOrientation = 0;
    const auto content = PageRecognitions::Recognizer().ProcessPage(page.View(), request);
    ASSERT_TRUE(content.has_value());
    ASSERT_EQ(1u, content->zones.size());
    EXPECT_EQ(IDRS::kZoneText, content->zones.front().type);
    EXPECT_EQ(4u, LinesOf(*content).size());
    EXPECT_TRUE(HasAll(WordsOf(*content), {"Large", "twelve"}));
}

TEST(BlankPage, HasNoZonesAndStaysUpright) {
    PageBitmap page;
    page.width = 600;
    page.height = 400;
    page.pixels.assign(std::size_t{600} * 400 * 3, 255);
    IDRS::IRecognizer& recognizer = PageRecognitions::Recognizer();
    IDRS::AnalysisRequest analysis;
    analysis.detectOrientation = 1;
    analysis.detectLanguage = 1;
    const IDRS::AnalysisOutcome outcome = recognizer.AnalyzePage(page.View(), analysis);
    EXPECT_TRUE(outcome.hasResult);
    EXPECT_EQ(0u, outcome.orientation);
    for (const std::vector<IDRS::Language>& languages :
         {std::vector<IDRS::Language>{IDRS::kLanguageEnglish},
          std::vector<IDRS::Language>{IDRS::kLanguageDetect}}) {
        const auto content = recognizer.ProcessPage(page.View(), ReadRequest(languages));
        ASSERT_TRUE(content.has_value());
        EXPECT_TRUE(content->zones.empty());
        EXPECT_EQ(0u, content->originalOrientation);
    }
}

// The orientation is found while processing, where Tesseract weighs only the scripts of the
// recognition languages; a separate analysis reports one only when it must run the orientation
// model anyway (for the script) and that finds the page upright, or when no orientation is wanted
// (the page is read as it lies). Over all scripts the model can take an upright page for a turned
// one, so a turn it finds is left to processing (see UnknownOrientation), which reports the turn
// it reads the page in.
TEST(SeparateAnalysis, ReportsAnOrientationOnlyWhenItHasOne) {
    IDRS::IRecognizer& recognizer = PageRecognitions::Recognizer();
    const struct {
        const char* page;
        int detectOrientation, detectLanguage;
        bool hasResult;
        IDRS::PageOrientation orientation;
    } cases[] = {{"english_cw90", 1, 0, false, 0},
                 {"english_cw90", 0, 0, true, 0},
                 {"english_cw90", 1, 1, false, 0},
                 {"english_cw90", 0, 1, true, 0},
                 {"english", 1, 1, true, 0}};
    for (const auto& c : cases) {
        const PageBitmap page = test::LoadPage(PagePath(c.page));
        IDRS::AnalysisRequest analysis;
        analysis.detectOrientation = c.detectOrientation;
        analysis.detectLanguage = c.detectLanguage;
        const IDRS::AnalysisOutcome outcome = recognizer.AnalyzePage(page.View(), analysis);
        EXPECT_EQ(c.hasResult, outcome.hasResult)
            << c.page << c.detectOrientation << c.detectLanguage;
        EXPECT_EQ(c.orientation, outcome.orientation)
            << c.page << c.detectOrientation << c.detectLanguage;
    }
}

// A page wider than Tesseract's coordinates allow is read halved; boxes still land on the ink.
TEST(OverlongPage, IsReadWithBoxesInItsOwnPixels) {
    const PageBitmap english = test::LoadPage(PagePath("english"), 1);
    PageBitmap page;
    page.width = 32768;
    page.height = english.height;
    page.bytesPerPixel = 1;
    page.pixels.assign(std::size_t{page.width} * page.height, 255);
    const unsigned int offset = 20000;  // the text stands far beyond Tesseract's reach
    for (unsigned int y = 0; y < english.height; ++y) {
        std::copy_n(english.pixels.begin() + std::size_t{y} * english.width, english.width,
                    page.pixels.begin() + std::size_t{y} * page.width + offset);
    }
    IDRS::RecognitionRequest request = ReadRequest({IDRS::kLanguageEnglish});
    request.knownOrientation = 0;
    const auto content = PageRecognitions::Recognizer().ProcessPage(page.View(), request);
    ASSERT_TRUE(content.has_value());
    EXPECT_TRUE(HasAll(WordsOf(*content), {"Harbour", "containers", "vessels"}));
    constexpr int kTolerance = 8;  // two pixels of the halved page, and some
    for (const IDRS::TextLineData* line : LinesOf(*content)) {
        for (const IDRS::WordData& word : line->words) {
            const BitmapBox box{word.box.left, word.box.top, word.box.right, word.box.bottom};
            const BitmapBox ink =
                test::InkWithin(page, {box.left - kTolerance, box.top - kTolerance,
                                       box.right + kTolerance, box.bottom + kTolerance});
            ASSERT_LT(ink.left, ink.right) << WordText(word);
            EXPECT_GE(box.left, static_cast<int>(offset));
            EXPECT_LE(std::abs(ink.left - box.left), kTolerance) << WordText(word);
            EXPECT_LE(std::abs(ink.bottom - box.bottom), kTolerance) << WordText(word);
        }
    }
}

}  // namespace
}  // namespace orv
