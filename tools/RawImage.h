#pragma once

// Reading an image file into the worker's raw bitmap: three bytes per pixel (red, green, blue),
// rows of 3 x width bytes, top row first, no header.

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace orv::tools {

/// Resolution written when the image states none, or one outside what the engine takes.
constexpr int kDefaultDpi = 300;

/// The resolution a job states for an image whose file gives `resolution`: that one when the
/// engine takes it (72 to 1200), else kDefaultDpi.
int UsableDpi(int resolution);

/// An image converted to the raw bitmap layout.
struct RawImage {
    int width = 0;                    ///< pixels per row
    int height = 0;                   ///< rows
    int stride = 0;                   ///< bytes per row: 3 x width
    int dpi = kDefaultDpi;            ///< the image's own resolution if usable, else the default
    std::vector<std::uint8_t> bytes;  ///< height x stride bytes
};

/// Reads a PNG, JPEG, TIFF, PNM or other file that leptonica decodes; transparent pixels are
/// laid on white. `page` counts from 1 and picks a page of a multi-page TIFF; other formats
/// have page 1 only. The page's size is taken from the file's headers first: a page larger than
/// the worker reads (WorkerLimits.h) is refused before its pixels are decoded. Throws
/// std::runtime_error naming the file when it cannot be read, has no such page, or is too large.
RawImage LoadRawImage(const std::string& path, int page = 1);

/// How many pages the image file holds: the page count of a TIFF, 1 for any other image
/// leptonica can read. A TIFF whose list of pages breaks off, so that later pages may be lost,
/// gets one line on `warnings`. Throws std::runtime_error naming the file when it is not such an
/// image.
int CountImagePages(const std::string& path, std::ostream& warnings = std::cerr);

}  // namespace orv::tools
