#pragma once

// Lines that stand on one row of the page, and joining one line's words into another's, for the
// steps that put words read apart back on the line they belong to.

#include <optional>
#include <vector>

#include "idrs/Recognizer.h"
#include "page_layout/PixelRect.h"

namespace orv {

/// Whether `a` and `b` stand on one row: they share at least half of the lower one's height.
bool OnOneRow(const PixelRect& a, const PixelRect& b);

/// The width of the white gap between `a` and `b` on their row, when none of `words` lies in it;
/// nothing when one does, or when `a` and `b` overlap across the page.
std::optional<int> ClearGap(const PixelRect& a, const PixelRect& b,
                            const std::vector<PixelRect>& words);

/// Moves the words of `from` into `into`, left to right, and grows `into`'s box; `from` is left
/// without words.
void MoveWordsInto(IDRS::TextLineData& from, IDRS::TextLineData& into);

}  // namespace orv
