#pragma once

// The resolution the layout is analysed at. Tesseract's layout analysis judges sizes in points
// from the resolution it is told: told 300 dpi for a page scanned at 100, it takes body text for
// specks of 3 points and drops much of it; told far too little, it takes text for headlines.
// When the stated resolution makes the body text implausible, the page's own text tells the true
// one. Font sizes in the result still follow the stated resolution.

#include <optional>

struct Pix;

namespace orv {

/// Em height in pixels of the body text of `page` (grey or 1-bit), from the median height of its
/// glyph-sized pieces of ink; nothing when the page holds too few of them to tell.
std::optional<double> BodyEmPixels(const Pix* page);

/// `stated` when body text of `emPixels` is between 5 and 40 points at that resolution;
/// otherwise the resolution at which it is 10 points, within 72 to 1200 dpi.
unsigned int PlausibleResolution(double emPixels, unsigned int stated);

/// The resolution to analyse the layout of `page` at, given the `stated` one.
unsigned int LayoutResolution(const Pix* page, unsigned int stated);

}  // namespace orv
