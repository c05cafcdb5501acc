// Font size from a word's text and ink height.

#include "page_layout/FontSize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace orv {
namespace {

struct EmCase {
    const char* text;
    int inkHeight;
    std::optional<double> em;  // expected em in pixels, to within 2 %
};

// At 50 pixels to the em: x-height 26, ascenders 37, capitals 35.5, descenders 10.5.
const EmCase kEmCases[] = {
    {"men", 26, 50.0},            // x-height letters only
    {"Bolt", 37, 50.0},           // the ascender of l reaches above the capital
    {"gap", 36, 50.0},            // x-height plus descender
    {"4127.", 35, 50.0},          // digits stand at capital height; the period adds nothing
    {"months,", 43, 50.0},        // the comma's short tail reaches below the baseline
    {"j", 47, 50.0},              // dot above, tail below
    {"\xC3\xA4rmer", 37, 50.0},   // ä: the dots reach ascender height
    {"\xC3\x84ndern", 45, 50.0},  // Ä: accented capital, above everything
    {"\xD0\xB4\xD0\xBE\xD0\xBC", 32, 50.0},  // Cyrillic д with its short tail
    {"\xE6\x97\xA5\xE6\x9C\xAC", 47, 50.0},  // CJK ideographs fill most of the em
    {"...", 8, std::nullopt},                // dots alone do not tell
    {"(see)", 40, std::nullopt},             // brackets reach beyond any line
    {"a/b", 40, std::nullopt},
    {"\xE2\x82\xAC", 30, std::nullopt},  // a symbol of unknown extent
    {"", 30, std::nullopt},
    {"abc", 0, std::nullopt},      // no ink
    {"ab\xC3", 26, std::nullopt},  // cut UTF-8 sequence
    {"a\x80z", 26, std::nullopt},  // stray continuation byte
};

TEST(EstimateEmPixels, ReadsTheWordsExtentFromItsLetters) {
    for (const EmCase& c : kEmCases) {
        const std::optional<double> em = EstimateEmPixels(c.text, c.inkHeight);
        ASSERT_EQ(c.em.has_value(), em.has_value()) << c.text;
        if (c.em) {
            EXPECT_NEAR(*c.em, *em, *c.em * 0.02) << c.text;
        }
    }
}

TEST(LineEmPixels, TakesALineAsAscenderToDescender) {
    EXPECT_NEAR(50.0, LineEmPixels(47), 1.0);
    EXPECT_GT(LineEmPixels(0), 0.0);
}

TEST(TenthsOfPoint, ConvertsPixelsAtTheResolution) {
    struct Case {
        double em;
        unsigned int resolution;
        int tenths;
    };
    const Case cases[] = {
        {50.0, 300, 120},   // 12 pt at 300 dpi
        {100.0, 300, 240},  // 24 pt
        {12.0, 72, 120},    // a pixel is a point at 72 dpi
        {0.0, 300, 1},      // never zero or negative
        {-5.0, 300, 1},    {std::numeric_limits<double>::quiet_NaN(), 300, 1},
        {50.0, 0, 1},      {1.0e12, 72, 1000000},  // clamped, no overflow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.tenths, TenthsOfPoint(c.em, c.resolution)) << c.em << " px at " << c.resolution;
    }
}

}  // namespace
}  // namespace orv
