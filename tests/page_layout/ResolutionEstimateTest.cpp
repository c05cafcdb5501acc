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

// The english page is 12-point text at 300 dpi: an em of 50 pixels.
TEST(BodyEmPixels, MeasuresTheBodyTextOfAPage) {
    const std::string path = std::string(ORV_TEST_PAGES_DIR) + "/english.png";
    const PixPtr page(pixRead(path.c_str()));
    ASSERT_NE(nullptr, page);
    const std::optional<double> em = BodyEmPixels(page.get());
    ASSERT_TRUE(em.has_value());
    EXPECT_GT(*em, 38.0);
    EXPECT_LT(*em, 65.0);
    EXPECT_EQ(300u, LayoutResolution(page.get(), 300));

    const PixPtr blank(pixCreate(800, 600, 8));
    ASSERT_NE(nullptr, blank);
    pixSetAll(blank.get());
    EXPECT_FALSE(BodyEmPixels(blank.get()).has_value());
    EXPECT_EQ(150u, LayoutResolution(blank.get(), 150));
    EXPECT_FALSE(BodyEmPixels(nullptr).has_value());
}

}  // namespace
}  // namespace orv
