#pragma once

// The resolution the layout is analysed at. Tesseract's layout analysis judges sizes from the
// resolution it is told: told 900 dpi for a page scanned at 100, it takes body text for specks
// of about one point and drops it; told far too little, it takes text for headlines. Only when
// the stated resolution makes the body text clearly implausible does the page's own text tell
// the true one, and only text counts as evidence: letters standing in rows, which specks, dots of
// broken print and dashed rules do not form. Font sizes in the result still follow the stated
// resolution.

#include <optional>

struct Pix;

namespace orv {

/// Em height in pixels of the body text of `page` (grey or 1-bit), from the median height of the
/// glyph-sized pieces of ink that stand in rows, as letters of words do; nothing when the page
/// holds too few such rows to tell.
std::optional<double> BodyEmPixels(const Pix* page);

/// `stated` when body text of `emPixels` is between 3 and 40 points at that resolution (Tesseract
/// reads body text down to about 2.5 points); otherwise the resolution at which it is 10 points,
/// within 72 to 1200 dpi.
unsigned int PlausibleResolution(double emPixels, unsigned int stated);

/// The resolution to analyse the layout of `page` at, given the `stated` one.
unsigned int LayoutResolution(const Pix* page, unsigned int stated);

}  // namespace orv
