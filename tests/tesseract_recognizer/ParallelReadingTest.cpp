// A page read on two threads, block by block, against the same page read whole on one thread:
// zones, paragraphs and lines come back in the one-thread order, with the same words, boxes and
// font sizes, on a page of two columns under a heading and on pages with a table. Both ways a
// page is read are covered: with its orientation known, and with the orientation found in the
// layout pass. Extra engines are loaded only for the blocks a page has to share.

#include <gtest/gtest.h>
#include <tesseract/baseapi.h>
#include <tesseract/pageiterator.h>

#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "idrs/Recognizer.h"
#include "page_layout/GreyPage.h"
#include "tesseract_recognizer/EngineSetup.h"
#include "tesseract_recognizer/ParallelReading.h"
#include "tesseract_recognizer/TesseractRecognizer.h"
#include "tests/support/TestPages.h"
#include "tests/tesseract_recognizer/InstalledModels.h"

namespace orv {
namespace {

// The page as nested text: one row per zone, paragraph, cell and line, each line with its words,
// their boxes and font sizes, in engine order.
std::string Outline(const IDRS::PageContentData& content) {
    std::ostringstream out;
    const auto box = [&out](const IDRS::IDRS_RECT& r) {
        out << " [" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "]";
    };
    const auto line = [&](const IDRS::TextLineData& data) {
        out << "    line";
        box(data.box);
        for (const IDRS::WordData& word : data.words) {
            out << " ";
            for (const IDRS::TextElementData& element : word.elements) {
                out << element.text;
            }
            box(word.box);
            out << (word.elements.empty() ? 0 : word.elements.front().fontSize);
        }
        out << "\n";
    };
    for (const IDRS::ZoneData& zone : content.zones) {
        out << "zone " << zone.type;
        box(zone.box);
        out << "\n";
        for (const IDRS::ParagraphsGroupData& group : zone.groups) {
            for (const IDRS::ParagraphData& paragraph : group.paragraphs) {
                out << "  paragraph\n";
                for (const IDRS::TextLineData& data : paragraph.lines) {
                    line(data);
                }
            }
        }
        for (const IDRS::TableCellData& cell : zone.cells) {
            out << "  cell\n";
            for (const IDRS::TextLineData& data : cell.lines) {
                line(data);
            }
        }
    }
    return out.str();
}

std::size_t ZonesWithLines(const IDRS::PageContentData& content) {
    std::size_t count = 0;
    for (const IDRS::ZoneData& zone : content.zones) {
        count += zone.groups.empty() && zone.cells.empty() ? 0 : 1;
    }
    return count;
}

struct ReadingCase {
    const char* page;
    bool orientationKnown;
};

void PrintTo(const ReadingCase& c, std::ostream* out) {
    *out << c.page << (c.orientationKnown ? ", orientation known" : ", orientation found");
}

IDRS::PageContentData Read(IDRS::IRecognizer& recognizer, const test::PageBitmap& bitmap,
                           bool orientationKnown) {
    IDRS::RecognitionRequest request;
    request.languages = {0};
    request.runPageAnalysis = true;
    request.runTextRecognition = true;
    request.analysis.detectOrientation = 1;
    if (orientationKnown) {
        request.knownOrientation = 0;
    }
    std::optional<IDRS::PageContentData> content = recognizer.ProcessPage(bitmap.View(), request);
    EXPECT_TRUE(content.has_value());
    return content ? std::move(*content) : IDRS::PageContentData{};
}

class TwoThreadReading : public ::testing::TestWithParam<ReadingCase> {
  protected:
    static void SetUpTestSuite() {
        s_oneThread = MakeTesseractRecognizer(test::InstalledModels(), 1);
        s_twoThreads = MakeTesseractRecognizer(test::InstalledModels(), 2);
    }
    static void TearDownTestSuite() {
        // Ended before Tesseract's own statics (see SharedRecognizer.h).
        s_oneThread.reset();
        s_twoThreads.reset();
    }
    static std::shared_ptr<IDRS::IRecognizer> s_oneThread;
    static std::shared_ptr<IDRS::IRecognizer> s_twoThreads;
};

std::shared_ptr<IDRS::IRecognizer> TwoThreadReading::s_oneThread;
std::shared_ptr<IDRS::IRecognizer> TwoThreadReading::s_twoThreads;

TEST_P(TwoThreadReading, GivesTheOneThreadReading) {
    const ReadingCase& c = GetParam();
    const test::PageBitmap bitmap =
        test::LoadPage(std::string(ORV_TEST_PAGES_DIR) + "/" + c.page + ".png");
    const IDRS::PageContentData whole = Read(*s_oneThread, bitmap, c.orientationKnown);
    // Two blocks with words at least, or there is nothing to share.
    ASSERT_GE(ZonesWithLines(whole), 2u) << Outline(whole);
    const IDRS::PageContentData split = Read(*s_twoThreads, bitmap, c.orientationKnown);
    EXPECT_EQ(Outline(split), Outline(whole));
    EXPECT_EQ(split.originalOrientation, whole.originalOrientation);
}

INSTANTIATE_TEST_SUITE_P(CommittedPages, TwoThreadReading,
                         ::testing::Values(ReadingCase{"two_columns", true},
                                           ReadingCase{"two_columns", false},
                                           ReadingCase{"table", true}, ReadingCase{"table", false},
                                           ReadingCase{"open_table", true}),
                         [](const ::testing::TestParamInfo<ReadingCase>& testCase) {
                             return std::string(testCase.param.page) +
                                    (testCase.param.orientationKnown ? "_OrientationKnown"
                                                                     : "_OrientationFound");
                         });

// The first `rows` rows of `page`.
test::PageBitmap TopOf(test::PageBitmap page, unsigned int rows) {
    page.height = rows;
    page.pixels.resize(std::size_t{page.width} * rows * page.bytesPerPixel);
    return page;
}

// Text and table blocks of a layout: the blocks a page read in parallel shares out.
std::size_t BlocksToRead(tesseract::PageIterator& layout) {
    std::size_t blocks = 0;
    layout.Begin();
    do {
        const tesseract::PolyBlockType type = layout.BlockType();
        blocks += tesseract::PTIsTextType(type) || type == tesseract::PT_TABLE ? 1 : 0;
    } while (layout.Next(tesseract::RIL_BLOCK));
    return blocks;
}

// On eight threads, a page of one block loads no extra engine, and a page of a few blocks one
// fewer than its blocks, not all seven.
TEST(ParallelReading, LoadsOnlyTheEnginesItsBlocksShare) {
    const test::PageBitmap twoColumns =
        test::LoadPage(std::string(ORV_TEST_PAGES_DIR) + "/two_columns.png");
    const test::PageBitmap english =
        test::LoadPage(std::string(ORV_TEST_PAGES_DIR) + "/english.png");
    const struct {
        const char* name;
        test::PageBitmap bitmap;
        bool split;
    } cases[] = {
        {"AHeadingAlone", TopOf(english, 215), false},
        {"TwoColumnsUnderAHeading", twoColumns, true},
    };
    const std::unique_ptr<tesseract::TessBaseAPI> own =
        LoadEngine(test::InstalledModels(), "eng", DebugOutput::kRedirect);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GreyPage page = MakeGreyPage(c.bitmap.View());
        own->SetPageSegMode(tesseract::PSM_AUTO);
        own->SetImage(page.pix.get());
        own->SetSourceResolution(static_cast<int>(page.resolution));
        std::unique_ptr<tesseract::PageIterator> layout(own->AnalyseLayout());
        ASSERT_NE(nullptr, layout);
        const std::size_t blocks = BlocksToRead(*layout);
        ParallelReading reading(test::InstalledModels(), "eng", 8);
        const std::optional<PageReading> read = reading.Read(*own, std::move(layout), page);
        EXPECT_EQ(c.split, read.has_value());
        EXPECT_EQ(c.split ? blocks - 1 : 0u, reading.LoadedEngines()) << blocks << " blocks";
        EXPECT_LT(reading.LoadedEngines(), 7u);
        own->Clear();
    }
}

}  // namespace
}  // namespace orv
