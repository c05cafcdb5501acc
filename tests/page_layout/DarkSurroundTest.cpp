// The scanner's black around a sheet: painted white only where it would pull the threshold.

#include "page_layout/DarkSurround.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include "page_layout/LeptonicaHandles.h"

namespace orv {
namespace {

constexpr int kSide = 400;
constexpr l_uint32 kPaper = 232;
constexpr l_uint32 kBlack = 10;

// The grey level at (x, y); 256, which no grey level is, outside the page.
l_uint32 GreyAt(Pix* pix, int x, int y) {
    l_uint32 value = 0;
    return pixGetPixel(pix, x, y, &value) == 0 ? value : 256;
}

// A sheet of `kPaper` with bars of `ink` in its middle (thin bars, as letters are), on a
// surround of `border` black pixels along the top and left edges; `lettered`: with white letters
// in the band along the top, as a dark heading band printed to the edge has them.
PixPtr Sheet(l_uint32 ink, int border, bool lettered = false) {
    PixPtr pix(pixCreate(kSide, kSide, 8));
    pixSetAllArbitrary(pix.get(), kPaper);
    const auto paint = [&pix](int x, int y, int width, int height, l_uint32 level) {
        BOX* area = boxCreate(x, y, width, height);
        pixSetInRectArbitrary(pix.get(), area, level);
        boxDestroy(&area);
    };
    for (int y = 150; y < 250; y += 20) {
        for (int x = 100; x < 300; x += 12) {
            paint(x, y, 3, 12, ink);
        }
    }
    if (border > 0) {
        paint(0, 0, kSide, border, kBlack);
        paint(0, 0, border, kSide, kBlack);
    }
    for (int x = 120; lettered && x < 360; x += 16) {
        paint(x, border / 3, 8, 14, 255);
    }
    return pix;
}

TEST(WhitenDarkSurround, PaintsOnlyASurroundThatPullsTheThreshold) {
    const struct {
        const char* what;
        l_uint32 ink;
        int border;
        bool lettered;
        bool painted;
    } cases[] = {
        {"faded print on a wide black surround", 150, 80, false, true},
        {"faded print, no surround", 150, 0, false, false},
        {"dark print on a thin black edge", 20, 6, false, false},
        {"faded print below a dark band with white letters", 150, 80, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PixPtr page = Sheet(c.ink, c.border, c.lettered);
        EXPECT_EQ(WhitenDarkSurround(page.get(), 300), c.painted);
        EXPECT_EQ(GreyAt(page.get(), 101, 155), c.ink);  // the print stays as it was
        EXPECT_EQ(GreyAt(page.get(), 350, 350), kPaper);
        if (c.border > 0) {
            EXPECT_EQ(GreyAt(page.get(), c.border / 2, c.border / 2), c.painted ? 255u : kBlack);
        }
        if (c.painted) {
            // The fringe beyond the surround's edge is painted too.
            EXPECT_EQ(GreyAt(page.get(), c.border + 2, 350), 255u);
        }
    }
}

TEST(WhitenDarkSurround, LeavesBitonalPagesAlone) {
    const PixPtr page(pixCreate(kSide, kSide, 1));
    pixSetAll(page.get());
    EXPECT_FALSE(WhitenDarkSurround(page.get(), 300));
    l_int32 count = 0;
    pixCountPixels(page.get(), &count, nullptr);
    EXPECT_EQ(count, kSide * kSide);
}

}  // namespace
}  // namespace orv
