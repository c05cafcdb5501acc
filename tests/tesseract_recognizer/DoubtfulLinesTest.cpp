// The lines a page's reading doubted, over made-up readings of a blank page: which lines count,
// how many are stacked, and boxes that reach beyond the page.

#include "tesseract_recognizer/DoubtfulLines.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <optional>
#include <vector>

#include "tests/support/PageContent.h"

namespace orv {
namespace {

// One made-up line of the reading: its box in page pixels and one word for each confidence, so an
// empty list gives a line without words.
struct Line {
    int left;
    int top;
    int right;
    int bottom;
    std::vector<float> confidences;  // one word each
};

// Builds a reading whose only zone holds `lines` in their given order.
IDRS::PageContentData ReadingOf(const std::vector<Line>& lines) {
    IDRS::PageContentData content;
    content.zones.push_back(test::TextZoneOf<Line>({lines}, [](const Line& line) {
        IDRS::TextLineData data;
        data.box = test::Rect(line.left, line.top, line.right, line.bottom);
        for (const float confidence : line.confidences) {
            IDRS::WordData word;
            // Every word takes its line's box, so the cases vary only in line geometry and word
            // confidences.
            word.box = data.box;
            word.confidence = confidence;
            // A single element per word, so no word is read as empty.
            word.elements.push_back(IDRS::TextElementData{"a", 0});
            data.words.push_back(word);
        }
        return data;
    }));
    return content;
}

TEST(FindDoubtfulLines, StacksTheLeastSureLongLines) {
    GreyPage page;
    // The page is 1200 by 1600 pixels, so a box running past x 1200 or y 1600 lies partly outside
    // it.
    page.pix = PixPtr(pixCreate(1200, 1600, 8));
    page.resolution = 300;
    const int margin = 31;  // a tenth of an inch and a pixel around the stack
    const struct {
        const char* name;
        std::vector<Line> lines;
        bool found;
        int width;   // of the sheet
        int height;  // of the sheet
        float confidence;
    } cases[] = {
        {"EveryLineSure", {{0, 0, 1000, 40, {95, 90}}, {0, 60, 1000, 100, {92}}}, false, 0, 0, 0},
        {"OneDoubtfulLine",
         {{0, 0, 1000, 40, {95, 90}}, {0, 60, 800, 100, {40, 60}}},
         true,
         800 + 2 * margin,
         60 + 2 * margin,
         50},
        {"AShortLineTellsNothing", {{0, 0, 150, 40, {10}}}, false, 0, 0, 0},
        {"ALineWithoutWordsIsNoDoubt", {{0, 0, 1000, 40, {}}}, false, 0, 0, 0},
        {"BoxesBeyondThePageAreClipped",
         {{-50, 1580, 1300, 1640, {30}}},
         true,
         1200 + 2 * margin,
         20 + 10 + 2 * margin,
         30},
        {"AnInchOfTheLeastSure",
         {{0, 0, 1000, 100, {70}},
          {0, 200, 1000, 300, {20}},
          {0, 400, 1000, 500, {50}},
          {0, 600, 1000, 700, {10}}},
         true,
         1000 + 2 * margin,
         300 + 2 * margin,
         15},
    };
    // In the two cases with more than one doubtful word, the expected confidence is the mean of
    // them: (40 + 60) / 2 = 50 and (20 + 10) / 2 = 15.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DoubtfulLines> doubtful = FindDoubtfulLines(page, ReadingOf(c.lines));
        // An ASSERT failure leaves the whole test, so the cases after a wrong `found` do not run.
        ASSERT_EQ(c.found, doubtful.has_value());
        if (doubtful) {
            EXPECT_EQ(c.width, PixWidth(doubtful->sheet.pix.get()));
            EXPECT_EQ(c.height, PixHeight(doubtful->sheet.pix.get()));
            EXPECT_FLOAT_EQ(c.confidence, doubtful->confidence);
            // The sheet carries the page's 300 dpi rather than a resolution of its own.
            EXPECT_EQ(300u, doubtful->sheet.resolution);
        }
    }
}

}  // namespace
}  // namespace orv
