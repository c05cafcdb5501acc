#pragma once

// Ruling lines of a page: the long thin horizontal and vertical strokes that frame tables, found
// as long runs of ink in the page's 1-bit image.

#include <vector>

#include "idrs/IdrsValues.h"

struct Pix;

namespace orv {

/// The page's ruling lines as boxes in the engine image's pixels (right and bottom exclusive).
struct RulingLines {
    std::vector<IDRS::IDRS_RECT> horizontal;
    std::vector<IDRS::IDRS_RECT> vertical;
};

/// Finds the ruling lines of `binary` (1 bit per pixel, ink set; `resolution` dots per inch in its
/// own pixels), whose every pixel stands for `scale` x `scale` engine pixels. A horizontal line is
/// at least half an inch long, a vertical one at least a quarter inch; both are at most a twentieth
/// of an inch thick. Nothing when `binary` is null or not 1-bit.
RulingLines FindRulingLines(const Pix* binary, int scale, unsigned int resolution);

}  // namespace orv
