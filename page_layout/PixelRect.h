#pragma once

// A rectangle of whole pixels, right and bottom exclusive, in whatever pixel frame its user works
// in (engine pixels, Tesseract's pixels, a page reduced by some scale).

#include <algorithm>

#include "idrs/IdrsValues.h"

namespace orv {

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    int CentreX() const { return left + (right - left) / 2; }
    int CentreY() const { return top + (bottom - top) / 2; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

inline PixelRect PixelRectOf(const IDRS::IDRS_RECT& r) {
    return PixelRect{r.left, r.top, r.right, r.bottom};
}

/// The engine's rectangle for `r`, each edge multiplied by `scale`.
inline IDRS::IDRS_RECT ToIdrsRect(const PixelRect& r, int scale = 1) {
    IDRS::IDRS_RECT rect;
    rect.left = r.left * scale;
    rect.top = r.top * scale;
    rect.right = r.right * scale;
    rect.bottom = r.bottom * scale;
    return rect;
}

/// The smallest rectangle holding both; an empty one adds nothing.
inline PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    return PixelRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom)};
}

}  // namespace orv
