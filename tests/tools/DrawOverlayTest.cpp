#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/OverlayProbes.h"
#include "tools/ResultOverlay.h"

namespace orv::tools {
namespace {

using test::ColourAt;
using test::ExpectColoursAt;
using test::OverlayProbe;

constexpr OverlayColour kWhite = {255, 255, 255};

PixPtr WhitePage(int width, int height, int depth) {
    PixPtr page(pixCreate(width, height, depth));
    if (depth == 1) {
        pixClearAll(page.get());  // 0 is white in a 1-bit image
    } else {
        pixSetAll(page.get());
    }
    return page;
}

// A 200-pixel page gets 1-pixel outlines: words on their edges, lines right outside, paragraph
// frames two pixels further out. Probes sit on each outline and in between, below the
// orientation caption in the top-right corner.
TEST(DrawOverlayTest, OutlinesSitOnTheBoxesInTheirColours) {
    PageBoxes boxes;
    boxes.paragraphs = {{30, 60, 170, 100}};
    boxes.lines = {{30, 60, 170, 80}, {30, 85, 120, 100}};
    boxes.words = {{40, 60, 100, 80}};
    const std::vector<OverlayProbe> probes = {
        {"word left edge", 40, 70, kWordColour},
        {"word right edge", 99, 70, kWordColour},
        {"word top edge", 70, 60, kWordColour},
        {"word bottom edge", 70, 79, kWordColour},
        {"inside the word", 70, 70, kWhite},
        {"line outline left", 29, 70, kLineColour},
        {"line outline right", 170, 70, kLineColour},
        {"line outline top", 150, 59, kLineColour},
        {"line outline bottom", 150, 80, kLineColour},
        {"inside the line", 150, 70, kWhite},
        {"gap between line and paragraph", 28, 70, kWhite},
        {"paragraph frame left", 27, 70, kParagraphColour},
        {"paragraph frame right", 172, 70, kParagraphColour},
        {"paragraph frame top", 150, 57, kParagraphColour},
        {"paragraph frame bottom", 150, 102, kParagraphColour},
        {"outside everything", 10, 120, kWhite},
    };
#ifdef _WIN32
    GTEST_SKIP() << "leptonica keeps its built-in caption fonts as TIFF images, which the Windows "
                    "build's leptonica (made without TIFF) cannot read";
#endif
    for (const int depth : {1, 8, 32}) {
        SCOPED_TRACE("page depth " + std::to_string(depth));
        const PixPtr page = WhitePage(200, 150, depth);
        const PixPtr picture = DrawOverlay(page.get(), boxes);
        ASSERT_NE(nullptr, picture);
        EXPECT_EQ(200, pixGetWidth(picture.get()));
        EXPECT_EQ(150, pixGetHeight(picture.get()));
        ExpectColoursAt(picture.get(), probes);
        // The page itself stays as it was, also when it is already a colour image.
        const PixPtr after(pixConvertTo32(page.get()));
        EXPECT_EQ(kWhite.red, ColourAt(after.get(), 40, 70).red);
    }
}

// Whether any pixel of the rectangle has the colour.
bool AnyPixel(PIX* pix, int left, int top, int right, int bottom, const OverlayColour& colour) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const OverlayColour found = ColourAt(pix, x, y);
            if (found.red == colour.red && found.green == colour.green &&
                found.blue == colour.blue) {
                return true;
            }
        }
    }
    return false;
}

// Paragraph numbers stand left of their frames' top-left corners, in the result's order; the
// legend in the bottom-right corner shows the three colours.
TEST(DrawOverlayTest, ParagraphsAreNumberedAndALegendNamesTheColours) {
#ifdef _WIN32
    GTEST_SKIP() << "leptonica keeps its built-in caption fonts as TIFF images, which the Windows "
                    "build's leptonica (made without TIFF) cannot read";
#endif
    PageBoxes boxes;
    boxes.paragraphs = {{200, 100, 700, 200}, {200, 300, 700, 400}, {0, 500, 400, 600}};
    const PixPtr page = WhitePage(1600, 1000, 8);
    const PixPtr picture = DrawOverlay(page.get(), boxes);
    ASSERT_NE(nullptr, picture);
    for (const int top : {100, 300}) {  // left of the frame, level with its top
        EXPECT_TRUE(AnyPixel(picture.get(), 150, top - 6, 196, top + 40, kParagraphColour)) << top;
        EXPECT_FALSE(AnyPixel(picture.get(), 100, top - 6, 150, top + 40, kParagraphColour)) << top;
    }
    // no room left of the page's edge: over the frame's corner, inside
    EXPECT_TRUE(AnyPixel(picture.get(), 4, 500, 40, 540, kParagraphColour));
    for (const OverlayColour& colour : {kWordColour, kLineColour, kParagraphColour}) {
        EXPECT_TRUE(AnyPixel(picture.get(), 1200, 900, 1600, 1000, colour));
    }
    EXPECT_FALSE(AnyPixel(picture.get(), 0, 900, 1200, 1000, kWordColour));
}

}  // namespace
}  // namespace orv::tools
