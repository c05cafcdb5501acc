// Ruling lines: which strokes of a page count as rules, and where their boxes lie.

#include "page_layout/RulingLines.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <cstdint>
#include <string>
#include <vector>

#include "page_layout/LeptonicaHandles.h"

namespace orv {
namespace {

// At 100 dpi a horizontal rule is at least 50 pixels long, a vertical one at least 25, both at
// most 5 thick.
constexpr unsigned int kDpi = 100;

struct Ink {
    int x, y, w, h;
};

// A white 8-bit page of `width` x `height` with black rectangles.
PixPtr PageWith(const std::vector<Ink>& inks, int width = 200, int height = 150) {
    PixPtr page(pixCreate(width, height, 8));
    pixSetAll(page.get());
    for (const Ink& ink : inks) {
        pixRasterop(page.get(), ink.x, ink.y, ink.w, ink.h, PIX_CLR, nullptr, 0, 0);
    }
    return page;
}

std::vector<Ink> InksOf(const std::vector<IDRS::IDRS_RECT>& rects) {
    std::vector<Ink> inks;
    for (const IDRS::IDRS_RECT& r : rects) {
        inks.push_back(Ink{r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
    return inks;
}

bool operator==(const Ink& a, const Ink& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

void PrintTo(const Ink& ink, std::ostream* out) {
    *out << "{" << ink.x << "," << ink.y << " " << ink.w << "x" << ink.h << "}";
}

TEST(RulingLinesTest, LongThinStrokesAreRulesOthersAreNot) {
    struct Case {
        const char* what;
        std::vector<Ink> inks;
        std::vector<Ink> horizontal;
        std::vector<Ink> vertical;
    };
    const std::vector<Case> cases = {
        {"horizontal, just long enough", {{10, 10, 50, 2}}, {{10, 10, 50, 2}}, {}},
        {"horizontal, a pixel short", {{10, 10, 49, 2}}, {}, {}},
        {"horizontal, from the page's edge", {{0, 10, 50, 1}}, {{0, 10, 50, 1}}, {}},
        {"horizontal, to the page's edge", {{150, 149, 50, 1}}, {{150, 149, 50, 1}}, {}},
        {"vertical, just long enough", {{30, 40, 1, 25}}, {}, {{30, 40, 1, 25}}},
        {"vertical, a pixel short", {{30, 40, 1, 24}}, {}, {}},
        {"vertical, to the page's bottom", {{199, 125, 1, 25}}, {}, {{199, 125, 1, 25}}},
        {"too thick: a filled area", {{20, 20, 60, 60}}, {}, {}},
        {"as thick as a rule may be", {{20, 20, 60, 5}}, {{20, 20, 60, 5}}, {}},
        {"a dashed line", {{10, 10, 20, 1}, {32, 10, 20, 1}, {54, 10, 20, 1}}, {}, {}},
        {"a grid's crossing lines",
         {{10, 50, 120, 2}, {60, 10, 2, 100}},
         {{10, 50, 120, 2}},
         {{60, 10, 2, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixPtr page = PageWith(c.inks);
        const RulingLines lines = FindRulingLines(page.get(), 1, kDpi);
        EXPECT_EQ(InksOf(lines.horizontal), c.horizontal);
        EXPECT_EQ(InksOf(lines.vertical), c.vertical);
    }
}

TEST(RulingLinesTest, BoxesAreInEnginePixels) {
    const PixPtr page = PageWith({{10, 10, 50, 2}, {100, 20, 1, 30}});
    const RulingLines lines = FindRulingLines(page.get(), 2, kDpi);
    EXPECT_EQ(InksOf(lines.horizontal), (std::vector<Ink>{{20, 20, 100, 4}}));
    EXPECT_EQ(InksOf(lines.vertical), (std::vector<Ink>{{200, 40, 2, 60}}));
}

// The rules are the long runs an opening with a line would keep, also among specks and text-like
// ink that touches them: at 100 dpi, and at 300 dpi, where runs just long enough lie across
// words of 32 pixels in every way, reach the page's right edge (a row's last word is part pad)
// and stand in columns and rows between the ones the search samples; on grey and on 1-bit pages.
TEST(RulingLinesTest, SameRulesAsAnOpeningWithALine) {
    struct Case {
        unsigned int dpi;
        int width, height;
        std::vector<Ink> rules;
        bool bitonal;
    };
    // Horizontal runs of 150 (a rule at 300 dpi) and 149 lying across the words in every way,
    // vertical ones of 75 and 74 between the sampled rows, and some at the edges.
    const std::vector<Ink> atThreeHundred = {
        {1, 20, 150, 1},    {33, 40, 149, 1},   {64, 60, 150, 2},   {95, 80, 151, 1},
        {551, 100, 150, 1}, {552, 120, 149, 1}, {300, 140, 400, 3}, {0, 160, 701, 1},
        {3, 200, 1, 75},    {37, 210, 1, 74},   {70, 224, 2, 75},   {699, 300, 2, 75},
        {500, 425, 1, 75},  {520, 0, 1, 75},    {600, 350, 1, 150}};
    const std::vector<Ink> atHundred = {
        {5, 30, 150, 1}, {5, 90, 190, 3}, {40, 0, 2, 150}, {170, 20, 1, 26}};
    const std::vector<Case> cases = {
        {kDpi, 200, 150, atHundred, false},
        {300, 701, 500, atThreeHundred, false},
        {300, 701, 500, atThreeHundred, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + (c.bitonal ? " dpi, 1-bit" : " dpi, grey"));
        PixPtr page = PageWith(c.rules, c.width, c.height);
        std::uint32_t seed = 12345;
        for (int i = 0; i < c.width * c.height / 10; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const int x = static_cast<int>(seed >> 8) % c.width;
            const int y = static_cast<int>(seed >> 20) % c.height;
            pixSetPixel(page.get(), x, y, 0);
        }
        const PixPtr binary(pixConvertTo1(page.get(), 128));
        const RulingLines lines = FindRulingLines(c.bitonal ? binary.get() : page.get(), 1, c.dpi);

        const int thickness = static_cast<int>(c.dpi) / 20;
        const auto opened = [&binary, thickness](int w, int h, bool horizontal) {
            const PixPtr open(pixOpenBrick(nullptr, binary.get(), w, h));
            const BoxaPtr boxes(pixConnCompBB(open.get(), 8));
            std::vector<Ink> inks;
            for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
                l_int32 x = 0, y = 0, bw = 0, bh = 0;
                boxaGetBoxGeometry(boxes.get(), i, &x, &y, &bw, &bh);
                if ((horizontal ? bh : bw) <= thickness) {
                    inks.push_back(Ink{x, y, bw, bh});
                }
            }
            return inks;
        };
        const int dpi = static_cast<int>(c.dpi);
        EXPECT_EQ(InksOf(lines.horizontal), opened(dpi / 2, 1, true));
        EXPECT_EQ(InksOf(lines.vertical), opened(1, dpi / 4, false));
        EXPECT_GE(lines.horizontal.size(), 2u);
        EXPECT_GE(lines.vertical.size(), 2u);
    }
}

TEST(RulingLinesTest, NoPageOrNoResolutionFindsNothing) {
    const PixPtr page = PageWith({{10, 10, 100, 2}});
    for (const RulingLines& lines :
         {FindRulingLines(nullptr, 1, kDpi), FindRulingLines(page.get(), 1, 0)}) {
        EXPECT_TRUE(lines.horizontal.empty());
        EXPECT_TRUE(lines.vertical.empty());
    }
}

}  // namespace
}  // namespace orv
