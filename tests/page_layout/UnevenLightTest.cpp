// Uneven light: which pages are evened out before thresholding, and that the rest stay as they are.

#include "page_layout/UnevenLight.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <cmath>

#include "page_layout/LeptonicaHandles.h"

namespace orv {
namespace {

// A 600 x 400 grey page of `paper(x, y)` (0 to 255, x and y from 0 to 1) with rows of dark
// letter-like strokes on it.
template <class Paper>
PixPtr Page(Paper paper) {
    PixPtr page(pixCreate(600, 400, 8));
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 600; ++x) {
            // Strokes are 3 pixels wide every 12 pixels, 16 rows tall in each 40-row band, with a
            // 30-pixel margin at each side; for example, x=36, y=15 gives 36%12=0 and 15%40=15, so
            // that pixel is a stroke.
            const bool stroke = y % 40 >= 10 && y % 40 < 26 && x % 12 < 3 && x > 30 && x < 570;
            // Stroke ink is 15% of the paper beneath it, so it darkens with the paper: paper at
            // 235 gives a stroke of about 35.
            const double level = paper(x / 600.0, y / 400.0) * (stroke ? 0.15 : 1.0);
            pixSetPixel(page.get(), x, y, static_cast<l_uint32>(std::lround(level)));
        }
    }
    return page;
}

TEST(HasUnevenLight, TellsLightAndShadowFromBandsAndEvenPaper) {
    const struct {
        const char* what;
        double (*paper)(double x, double y);
        bool uneven;
    } cases[] = {
        {"evenly lit", [](double, double) { return 235.0; }, false},
        {"a scan a little darker at one edge", [](double x, double) { return 240 - 40 * x; },
         false},
        {"light falling off to the right", [](double x, double) { return 250 - 180 * x; }, true},
        {"a soft shadow over a corner",
         [](double x, double y) {
             // The ramp joins the two flat levels: at x+y=0.8 it gives 600-360=240, and at 1.2 it
             // gives 600-540=60.
             return x + y > 1.2 ? 60.0 : x + y < 0.8 ? 240.0 : 600 - 450 * (x + y);
         },
         true},
        {"a dark band across the top", [](double, double y) { return y < 0.3 ? 50.0 : 240.0; },
         false},
        {"a dark picture in a corner",
         [](double x, double y) { return x < 0.5 && y < 0.5 ? 30.0 : 245.0; }, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.uneven, HasUnevenLight(Page(c.paper).get())) << c.what;
    }
    // A 1-bit page, blank as created, must not be reported as uneven.
    const PixPtr bitonal(pixCreate(600, 400, 1));
    EXPECT_FALSE(HasUnevenLight(bitonal.get()));
}

TEST(EvenOutLight, EvensUnevenPagesAndLeavesTheRestAlone) {
    GreyPage even;
    even.pix = Page([](double, double) { return 235.0; });
    // An even page must keep its very pix, not a copy, so the pointer is compared.
    const Pix* const before = even.pix.get();
    EvenOutLight(even);
    EXPECT_EQ(before, even.pix.get());

    GreyPage shaded;
    shaded.pix = Page([](double x, double) { return 250 - 180 * x; });
    EvenOutLight(shaded);
    l_uint32 bright = 0, dark = 0;
    // Row 5 lies above the first stroke row; before evening out, paper there is 244 at x=20 and 75
    // at x=585.
    pixGetPixel(shaded.pix.get(), 20, 5, &bright);  // paper on the bright and the dark side
    pixGetPixel(shaded.pix.get(), 585, 5, &dark);
    EXPECT_LE(std::abs(static_cast<int>(bright) - static_cast<int>(dark)), 30);
    // A fresh page with the same shading still reads as uneven, so the next check depends on the
    // evening out alone.
    EXPECT_TRUE(HasUnevenLight(Page([](double x, double) { return 250 - 180 * x; }).get()));
    EXPECT_FALSE(HasUnevenLight(shaded.pix.get()));
}

}  // namespace
}  // namespace orv
