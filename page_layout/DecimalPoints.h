#pragma once

// Decimal points the recognizer left out. In small print the point of a figure such as "619.7"
// is a speck of two or three pixels set tight between the digits, and Tesseract reads "6197". A
// round speck on the digits' baseline after a digit, with blank columns on both sides (nothing
// above it, as over a colon's lower dot, nor the rest of a broken glyph), one to three digits
// after it, the ink on its left and right of two glyphs (not the halves of one broken "0"), and the
// only round speck in the word (broken print leaves several), is that point.

#include <cstddef>
#include <optional>
#include <vector>

#include "page_layout/Glyph.h"

struct Pix;

namespace orv {

/// The box of the decimal point missed between `glyphs[index - 1]` and `glyphs[index]`.
struct MissedPoint {
    std::size_t index = 0;
    PixelRect box;
};

/// The point missed in a word read as `glyphs` (left to right) whose ink box on `binary` (1 bit
/// per pixel) is `word`; nothing when the word has a point already or no such speck.
std::optional<MissedPoint> FindMissedPoint(const Pix* binary, const PixelRect& word,
                                           const std::vector<Glyph>& glyphs);

}  // namespace orv
