// Recognition of the committed test pages: words, orientation, boxes on ink, table zones, German
// text and font sizes. Each page is recognised once and shared by the tests that look at it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "idrs/Recognizer.h"
#include "tesseract_recognizer/PageReader.h"
#include "tesseract_recognizer/TesseractRecognizer.h"
#include "tests/support/TestPages.h"

namespace orv {
namespace {

using test::BitmapBox;
using test::PageBitmap;

// Pages are PNG files under ORV_TEST_PAGES_DIR, named after the page case.
std::string PagePath(const std::string& name) {
    return std::string(ORV_TEST_PAGES_DIR) + "/" + name + ".png";
}

// Concatenates the elements with no separator, so a word built from one element per symbol reads
// as the whole word.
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
    for (const IDRS::ZoneData& zone : content.zones) {
        for (const IDRS::ParagraphsGroupData& group : zone.groups) {
            for (const IDRS::ParagraphData& paragraph : group.paragraphs) {
                for (const IDRS::TextLineData& line : paragraph.lines) {
                    lines.push_back(&line);
                }
            }
        }
        // Cell lines follow the zone's paragraph lines, so a zone holding both lists its
        // paragraphs first.
        for (const IDRS::TableCellData& cell : zone.cells) {
            for (const IDRS::TextLineData& line : cell.lines) {
                lines.push_back(&line);
            }
        }
    }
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

// The bitmap is kept with the results, so box tests can check ink on exactly the pixels the engine
// read.
struct Recognition {
    PageBitmap bitmap;
    IDRS::AnalysisOutcome analysis;
    IDRS::PageContentData content;
};

// One recognizer and one recognition per page and language list for the whole test program.
class PageRecognitions {
  public:
    static IDRS::IRecognizer& Recognizer() {
        // Function-local static: built on first use and reused by every page for the rest of the
        // program.
        static const std::shared_ptr<IDRS::IRecognizer> recognizer =
            MakeTesseractRecognizer(ORV_TESSDATA_DIR);
        return *recognizer;
    }

    // Recognises `name` the way the SDK does: a separate analysis for the orientation, then
    // processing that is told the orientation.
    static const Recognition& Get(const std::string& name,
                                  const std::vector<IDRS::Language>& languages) {
        // Keyed by page and language list, so the same page under another list is recognised
        // again. std::map does not move elements on insert, so returned references stay valid.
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
        // Analysis runs first. Its orientation is then handed to processing as knownOrientation,
        // along with the same analysis settings.
        recognition.analysis = Recognizer().AnalyzePage(recognition.bitmap.View(), analysis);
        IDRS::RecognitionRequest request;
        request.languages = languages;
        request.runPageAnalysis = true;
        request.runTextRecognition = true;
        request.analysis = analysis;
        request.knownOrientation = recognition.analysis.orientation;
        std::optional<IDRS::PageContentData> content =
            Recognizer().ProcessPage(recognition.bitmap.View(), request);
        // Missing content is reported, but the recognition is still cached with empty content.
        // Later tests then find no lines instead of recognising again.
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

const std::vector<std::string> kEnglishWords{"Quarterly",   "Harbour", "terminal", "containers",
                                             "maintenance", "vessels", "extension"};

// Every test parameterised on these cases goes through PageRecognitions, so each page is analysed
// and processed only once.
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

// The orientation must match twice: what the separate analysis found, and what processing reports
// as the original orientation.
TEST_P(RecognizedPage, YieldsItsWordsInTheFoundOrientation) {
    const Recognition& result = Result();
    EXPECT_TRUE(result.analysis.hasResult);
    EXPECT_EQ(GetParam().orientation, result.analysis.orientation);
    EXPECT_EQ(GetParam().orientation, result.content.originalOrientation);
    const std::vector<std::string> words = WordsOf(result.content);
    for (const std::string& expected : GetParam().words) {
        // Matching is exact and includes punctuation, as with "Mängel." on the german page. The
        // listed words may appear in any order.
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
            // ToBitmap uses the case's orientation and the bitmap's size to map each reported box
            // back onto the stored bitmap, so rotated pages are checked too.
            const BitmapBox box =
                test::ToBitmap(word.box, GetParam().orientation, static_cast<int>(bitmap.width),
                               static_cast<int>(bitmap.height));
            // The search area is the box grown by kTolerance on every side, so ink just outside a
            // tight box is still found. A box from x = 100 to 160 is searched from 94 to 166.
            const BitmapBox around{box.left - kTolerance, box.top - kTolerance,
                                   box.right + kTolerance, box.bottom + kTolerance};
            const BitmapBox ink = test::InkWithin(bitmap, around);
            const std::string text = WordText(word);
            // An ink box whose left is not below its right holds no ink. ASSERT ends the test
            // here, since the edge comparisons would mean nothing.
            ASSERT_LT(ink.left, ink.right) << "no ink under " << text;
            EXPECT_LE(std::abs(ink.left - box.left), kTolerance) << text;
            EXPECT_LE(std::abs(ink.top - box.top), kTolerance) << text;
            EXPECT_LE(std::abs(ink.right - box.right), kTolerance) << text;
            EXPECT_LE(std::abs(ink.bottom - box.bottom), kTolerance) << text;
            ++checked;
        }
    }
    // Stops a page that yields no words from passing because the loop never ran.
    EXPECT_GT(checked, 0);
}

// One text element per symbol, each with text and a positive font size.
TEST_P(RecognizedPage, WordsCarrySymbolsWithFontSizes) {
    // Applies to every line of every page, table cells included: each line needs words, and each
    // word at least one element.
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

// The page name becomes the test-name suffix, so each page name must be a valid identifier, such
// as english_cw90.
INSTANTIATE_TEST_SUITE_P(TestPages, RecognizedPage, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase>& info) {
                             return std::string(info.param.page);
                         });

TEST(RecognizedTable, IsATableZoneWithOneCellPerLine) {
    // Reuses the recognition the parameterised table case already cached.
    const Recognition& result = PageRecognitions::Get("table", {0});
    const auto table =
        std::find_if(result.content.zones.begin(), result.content.zones.end(),
                     [](const IDRS::ZoneData& zone) { return zone.type == kTableZone; });
    ASSERT_NE(table, result.content.zones.end());
    // The table's text must sit only in cells, with no paragraph groups in the zone.
    EXPECT_TRUE(table->groups.empty());
    std::vector<std::string> words;
    for (const IDRS::TableCellData& cell : table->cells) {
        ASSERT_EQ(1u, cell.lines.size());
        for (const IDRS::WordData& word : cell.lines.front().words) {
            words.push_back(WordText(word));
        }
    }
    for (const char* expected : {"Supplier", "Bracket", "Novak", "3.20"}) {
        EXPECT_NE(std::find(words.begin(), words.end(), expected), words.end()) << expected;
    }
}

// The font_sizes page prints two lines at 24 pt and two at 12 pt, at 300 dpi.
TEST(RecognizedFontSizes, MatchThePrintedSizes) {
    const Recognition& result = PageRecognitions::Get("font_sizes", {0});
    const std::vector<const IDRS::TextLineData*> lines = LinesOf(result.content);
    // Exactly four lines. Taken in engine order, the first two are treated as the 24 pt lines.
    ASSERT_EQ(4u, lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Bounds are the printed size ±12.5%: 24 pt gives 21 to 27, and 12 pt gives 10.5 to 13.5.
        const double low = i < 2 ? 21.0 : 10.5;
        const double high = i < 2 ? 27.0 : 13.5;
        for (const IDRS::WordData& word : lines[i]->words) {
            ASSERT_FALSE(word.elements.empty());
            // fontSize is divided by 10 to give points, so a 24 pt word should carry about 240.
            // Only a word's first element is checked.
            const double points = word.elements.front().fontSize / 10.0;
            EXPECT_GE(points, low) << WordText(word);
            EXPECT_LE(points, high) << WordText(word);
        }
    }
}

}  // namespace
}  // namespace orv
