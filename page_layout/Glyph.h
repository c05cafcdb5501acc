#pragma once

// One recognised character of a word with the box the recognizer gave it, for the steps that
// look again at a word's ink between its characters.

#include <string>

#include "page_layout/PixelRect.h"

namespace orv {

struct Glyph {
    std::string text;  ///< UTF-8
    PixelRect box;     ///< in the pixels of the 1-bit image the word was read from
};

}  // namespace orv
