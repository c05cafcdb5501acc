#pragma once

// Tiny images written with leptonica, and a scratch folder removed after each test.

#include <allheaders.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "page_layout/LeptonicaHandles.h"
#include "tests/support/ScratchFolder.h"

namespace orv::test {

/// Whether this build's leptonica reads and writes TIFF and JPEG: the Windows build's is made
/// with PNG and PNM alone.
#ifdef _WIN32
constexpr bool kTiffAndJpeg = false;
#else
constexpr bool kTiffAndJpeg = true;
#endif
constexpr const char* kNoTiffAndJpeg =
    "the Windows build's leptonica is made without TIFF and JPEG (PNG, PNM and BMP only)";

/// One RGBA pixel of a test image.
struct Rgba {
    std::uint8_t red, green, blue, alpha;
};

/// A 32-bit image of the given pixels, row by row, with alpha when `withAlpha` is set.
inline PixPtr MakeColourPix(int width, int height, const Rgba* pixels, bool withAlpha) {
    PixPtr pix(pixCreate(width, height, 32));
    if (withAlpha) {
        pixSetSpp(pix.get(), 4);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba& p = pixels[y * width + x];
            l_uint32 value = 0;
            composeRGBAPixel(p.red, p.green, p.blue, p.alpha, &value);
            pixSetPixel(pix.get(), x, y, value);
        }
    }
    return pix;
}

/// Writes `pix` in the given leptonica format with the given resolution (0: none).
inline void WriteImage(const std::filesystem::path& path, PIX* pix, l_int32 format, int dpi) {
    pixSetResolution(pix, dpi, dpi);
    ASSERT_EQ(0, pixWrite(path.string().c_str(), pix, format)) << path;
}

}  // namespace orv::test
