#pragma once

// Word boxes of a line read in one pass of the line recognizer, which finds the words itself:
// its boxes follow its own steps along the line and can fall short of a word's ends by a letter.
// Each word gets the ink between the widest blank runs that part it from its neighbours.

#include <vector>

#include "page_layout/PixelRect.h"

struct Pix;

namespace orv {

/// The boxes of the `words` (left to right) of the line at `line`, all in the pixels of `binary`,
/// the 1-bit image it was read from, fitted to their ink: each word holds the ink of the line's
/// rows from the middle of the widest run of blank columns between its centre and its left
/// neighbour's to the middle of the widest between its centre and its right neighbour's (the
/// first and last word reach the line's ends). Where no column between two centres is blank, the
/// words part halfway between their boxes; a word whose share holds no ink keeps its box.
std::vector<PixelRect> FitLineWords(const Pix* binary, const PixelRect& line,
                                    const std::vector<PixelRect>& words);

}  // namespace orv
