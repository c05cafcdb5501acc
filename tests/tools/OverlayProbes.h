#pragma once

// Pixels of a drawn overlay checked against the colours expected at named places.

#include <allheaders.h>
#include <gtest/gtest.h>

#include <vector>

#include "tools/ResultOverlay.h"

namespace orv::test {

/// A place on the picture and the colour expected there.
struct OverlayProbe {
    const char* what;
    int x;
    int y;
    tools::OverlayColour colour;
};

/// Colour of the pixel at (x, y) of a 32-bit picture.
inline tools::OverlayColour ColourAt(PIX* pix, int x, int y) {
    l_uint32 value = 0;
    pixGetPixel(pix, x, y, &value);
    tools::OverlayColour colour{};
    extractRGBValues(value, &colour.red, &colour.green, &colour.blue);
    return colour;
}

/// Expects each probe's colour at its place on the picture.
inline void ExpectColoursAt(PIX* picture, const std::vector<OverlayProbe>& probes) {
    for (const OverlayProbe& probe : probes) {
        SCOPED_TRACE(probe.what);
        const tools::OverlayColour colour = ColourAt(picture, probe.x, probe.y);
        EXPECT_EQ(probe.colour.red, colour.red);
        EXPECT_EQ(probe.colour.green, colour.green);
        EXPECT_EQ(probe.colour.blue, colour.blue);
    }
}

}  // namespace orv::test
