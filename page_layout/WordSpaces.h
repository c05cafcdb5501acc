#pragma once

// Word spaces the recognizer ran over. In the narrow cells of a table Tesseract has too few gaps to
// learn the line's spacing from and reads "13 A" as one word "13A", although the white between "3"
// and "A" is as wide as a word space. Where a run of figures meets letters, a blank gap of at least
// a word space's width (a third of the word's height: type sets spaces at a quarter to a third of
// an em, letters of one word far closer) parts two words, when it is also at least twice as wide as
// the word's own gaps between figures or between letters (a typewriter face sets "3rd" with gaps
// that wide; a word without such a pair is left as read). Letters among letters and figures among
// figures are left as read (letter-spaced headings set such gaps inside one word), and so are a
// figure followed by a small letter (ordinals and units: "3rd", "5kg"), a figure "1" (figures are
// set on one width, and the narrow "1" stands in white as wide as a space) and a word the
// recognizer doubts, whose letters tell nothing.

#include <cstddef>
#include <vector>

#include "page_layout/Glyph.h"

struct Pix;

namespace orv {

/// The indices of the glyphs of a word that begin a new word, in increasing order: `word` is the
/// word's ink box on `binary` (1 bit per pixel), `glyphs` its characters left to right,
/// `confidence` the recognizer's in the word (0 to 100). Nothing for a word of one glyph, or
/// without a usable image.
std::vector<std::size_t> FindWordSpaces(const Pix* binary, const PixelRect& word,
                                        const std::vector<Glyph>& glyphs, float confidence);

}  // namespace orv
