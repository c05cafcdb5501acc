#pragma once

// The box of the ink inside a box of a 1-bit image: a recognizer's boxes for words can reach over
// the whole line height or fall short of the word's ends, and the ink they hold gives the true
// extent.

#include <optional>

#include "page_layout/PixelRect.h"

struct Pix;

namespace orv {

/// The smallest box holding the ink (black pixels) of `binary` inside `box`, in `binary`'s pixels.
/// Nothing when `binary` is null, `box` is empty or holds no ink.
std::optional<PixelRect> InkBoxIn(const Pix* binary, const PixelRect& box);

}  // namespace orv
