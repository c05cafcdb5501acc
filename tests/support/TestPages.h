#pragma once

// Test pages for recognition tests: a committed PNG loaded with leptonica into the pixel layout the
// engine hands its recognizer (24-bit RGB rows or 8-bit grey), plus helpers that map an upright
// box back onto the bitmap and find the ink under it.

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "idrs/IdrsValues.h"
#include "idrs/Recognizer.h"

namespace orv::test {

/// A page bitmap held in memory: rows top first, `bytesPerPixel` 3 (RGB) or 1 (grey).
struct PageBitmap {
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int bytesPerPixel = 3;
    unsigned int resolution = 300;
    std::vector<unsigned char> pixels;  ///< height rows of width * bytesPerPixel bytes

    /// The engine's view of these pixels.
    IDRS::ImageView View() const {
        IDRS::ImageView view;
        view.pixels = pixels.data();
        view.width = width;
        view.height = height;
        view.stride = width * bytesPerPixel;
        view.bytesPerPixel = bytesPerPixel;
        view.resolution = resolution;
        return view;
    }

    /// Luminance of pixel (x, y); the first channel suffices for the grey test pages.
    unsigned char At(unsigned int x, unsigned int y) const {
        return pixels[(std::size_t{y} * width + x) * bytesPerPixel];
    }
};

/// Loads `path` (any image leptonica reads) as an RGB or grey bitmap at `resolution` dpi, its
/// sides divided by `shrink` (grey levels averaged over each area, as a coarser scan gives them).
inline PageBitmap LoadPage(const std::string& path, unsigned int bytesPerPixel = 3,
                           unsigned int resolution = 300, unsigned int shrink = 1) {
    Pix* raw = pixRead(path.c_str());
    if (raw == nullptr) {
        throw std::runtime_error("cannot read test page " + path);
    }
    Pix* grey = pixConvertTo8(raw, 0);
    pixDestroy(&raw);
    if (grey != nullptr && shrink > 1) {
        Pix* shrunk = pixScaleAreaMap(grey, 1.0f / static_cast<float>(shrink),
                                      1.0f / static_cast<float>(shrink));
        pixDestroy(&grey);
        grey = shrunk;
    }
    if (grey == nullptr) {
        throw std::runtime_error("cannot convert test page " + path);
    }
    PageBitmap page;
    page.width = static_cast<unsigned int>(pixGetWidth(grey));
    page.height = static_cast<unsigned int>(pixGetHeight(grey));
    page.bytesPerPixel = bytesPerPixel;
    page.resolution = resolution;
    page.pixels.resize(std::size_t{page.width} * page.height * bytesPerPixel);
    for (unsigned int y = 0; y < page.height; ++y) {
        for (unsigned int x = 0; x < page.width; ++x) {
            l_uint32 value = 0;
            pixGetPixel(grey, static_cast<l_int32>(x), static_cast<l_int32>(y), &value);
            for (unsigned int c = 0; c < bytesPerPixel; ++c) {
                page.pixels[(std::size_t{y} * page.width + x) * bytesPerPixel + c] =
                    static_cast<unsigned char>(value);
            }
        }
    }
    pixDestroy(&grey);
    return page;
}

/// Loads `path` as an RGB bitmap in its own colours at `resolution` dpi.
inline PageBitmap LoadColourPage(const std::string& path, unsigned int resolution = 300) {
    Pix* raw = pixRead(path.c_str());
    Pix* colour = raw != nullptr ? pixConvertTo32(raw) : nullptr;
    pixDestroy(&raw);
    if (colour == nullptr) {
        throw std::runtime_error("cannot read test page " + path);
    }
    PageBitmap page;
    page.width = static_cast<unsigned int>(pixGetWidth(colour));
    page.height = static_cast<unsigned int>(pixGetHeight(colour));
    page.resolution = resolution;
    page.pixels.resize(std::size_t{page.width} * page.height * 3);
    for (unsigned int y = 0; y < page.height; ++y) {
        for (unsigned int x = 0; x < page.width; ++x) {
            l_int32 red = 0, green = 0, blue = 0;
            pixGetRGBPixel(colour, static_cast<l_int32>(x), static_cast<l_int32>(y), &red, &green,
                           &blue);
            unsigned char* const pixel = &page.pixels[(std::size_t{y} * page.width + x) * 3];
            pixel[0] = static_cast<unsigned char>(red);
            pixel[1] = static_cast<unsigned char>(green);
            pixel[2] = static_cast<unsigned char>(blue);
        }
    }
    pixDestroy(&colour);
    return page;
}

/// A box in bitmap pixels, edges as coordinates (right and bottom exclusive).
struct BitmapBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// Maps a box reported in the upright frame of a page turned by `degrees` (clockwise turn that
/// makes the bitmap upright) back onto the bitmap of `width` x `height` pixels.
inline BitmapBox ToBitmap(const IDRS::IDRS_RECT& box, unsigned int degrees, int width, int height) {
    const auto map = [&](double x, double y, double& bx, double& by) {
        switch (degrees) {
            case 90:
                bx = y;
                by = height - x;
                break;
            case 180:
                bx = width - x;
                by = height - y;
                break;
            case 270:
                bx = width - y;
                by = x;
                break;
            default:
                bx = x;
                by = y;
                break;
        }
    };
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    map(box.left, box.top, x1, y1);
    map(box.right, box.bottom, x2, y2);
    return BitmapBox{static_cast<int>(std::min(x1, x2)), static_cast<int>(std::min(y1, y2)),
                     static_cast<int>(std::max(x1, x2)), static_cast<int>(std::max(y1, y2))};
}

/// The bounding box of dark pixels inside `area` (clipped to the page); empty (right <= left)
/// when there is none.
inline BitmapBox InkWithin(const PageBitmap& page, const BitmapBox& area) {
    const int left = std::max(area.left, 0);
    const int top = std::max(area.top, 0);
    const int right = std::min(area.right, static_cast<int>(page.width));
    const int bottom = std::min(area.bottom, static_cast<int>(page.height));
    BitmapBox ink{right, bottom, left, top};
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (page.At(static_cast<unsigned int>(x), static_cast<unsigned int>(y)) < 128) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
        }
    }
    return ink;
}

}  // namespace orv::test
