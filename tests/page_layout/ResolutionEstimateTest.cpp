// The resolution the layout is analysed at: the stated one unless body text would be implausibly
// small or large at it.

#include "page_layout/ResolutionEstimate.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <string>

#include "page_layout/LeptonicaHandles.h"

namespace orv {
namespace {

struct ResolutionCase {
    double emPixels;
    unsigned int stated;
    unsigned int expected;
};

const ResolutionCase kResolutionCases[] = {
    {50, 300, 300},   // 12 points: plausible
    {21, 300, 300},   // 5 points: still plausible
    {14, 300, 300},   // 3.4 points: a receipt's small print, still read at the stated resolution
    {11, 300, 79},    // 2.6 points: a 100-dpi scan stated as 300; body text taken as 10 points
    {42, 72, 302},    // 42 points: a 300-dpi scan stated as 72
    {3, 300, 72},     // never below the engine's lowest resolution
    {200, 72, 1200},  // nor above its highest
    {0, 300, 300},    // nothing measured: as stated
};

TEST(PlausibleResolution, KeepsPlausibleBodyTextAndCorrectsTheRest) {
    for (const ResolutionCase& c : kResolutionCases) {
        EXPECT_EQ(c.expected, PlausibleResolution(c.emPixels, c.stated))
            << c.emPixels << " px at " << c.stated << " dpi";
    }
}

PixPtr ReadPage(const char* name) {
    const std::string path = std::string(ORV_TEST_PAGES_DIR) + "/" + name + ".png";
    return PixPtr(pixRead(path.c_str()));
}

// Only letters in rows count: specks, dots of broken print and dashed rules do not, however many.
TEST(BodyEmPixels, MeasuresTheBodyTextOfAPage) {
    const struct {
        const char* page;
        double lowest;
        double highest;
    } cases[] = {
        {"english", 38.0, 65.0},        // 12 points at 300 dpi: an em of 50 pixels
        {"receipt_dirty", 25.0, 45.0},  // 7 points (29 pixels), among more specks than letters
    };
    for (const auto& c : cases) {
        const PixPtr page = ReadPage(c.page);
        ASSERT_NE(nullptr, page) << c.page;
        const std::optional<double> em = BodyEmPixels(page.get());
        ASSERT_TRUE(em.has_value()) << c.page;
        EXPECT_GT(*em, c.lowest) << c.page;
        EXPECT_LT(*em, c.highest) << c.page;
        EXPECT_EQ(300u, LayoutResolution(page.get(), 300)) << c.page;
    }
}

TEST(BodyEmPixels, TellsNothingWithoutRowsOfLetters) {
    // Rows of dots as a dotted rule prints them, and scattered specks.
    const PixPtr dots(pixCreate(1200, 1200, 1));
    ASSERT_NE(nullptr, dots);
    for (int y = 20; y < 1200; y += 40) {
        for (int x = 10 + (y / 40) % 7; x < 1190; x += 9 + (x * 7 + y) % 5) {
            pixRasterop(dots.get(), x, y + (x * 13) % 11, 3 + x % 3, 3 + y % 4, PIX_SET, nullptr, 0,
                        0);
        }
    }
    EXPECT_FALSE(BodyEmPixels(dots.get()).has_value());
    EXPECT_EQ(300u, LayoutResolution(dots.get(), 300));

    const PixPtr blank(pixCreate(800, 600, 8));
    ASSERT_NE(nullptr, blank);
    pixSetAll(blank.get());
    EXPECT_FALSE(BodyEmPixels(blank.get()).has_value());
    EXPECT_EQ(150u, LayoutResolution(blank.get(), 150));
    EXPECT_FALSE(BodyEmPixels(nullptr).has_value());
}

}  // namespace
}  // namespace orv
