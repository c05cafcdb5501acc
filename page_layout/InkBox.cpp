/*
 * Asks leptonica for the foreground bounding box inside a box of a 1-bit image and returns it with
 * exclusive right and bottom edges. Both leptonica boxes are destroyed on every path.
 */
#include "page_layout/InkBox.h"

#include <leptonica/allheaders.h>

namespace orv {

std::optional<PixelRect> InkBoxIn(const Pix* binary, const PixelRect& box) {
    if (binary == nullptr || box.Empty()) {
        return std::nullopt;
    }
    BOX* area = boxCreate(box.left, box.top, box.Width(), box.Height());
    BOX* ink = nullptr;
    std::optional<PixelRect> found;
    if (area != nullptr &&
        pixClipBoxToForeground(const_cast<Pix*>(binary), area, nullptr, &ink) == 0 &&
        ink != nullptr) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        boxGetGeometry(ink, &x, &y, &w, &h);
        found = PixelRect{x, y, x + w, y + h};
    }
    boxDestroy(&ink);
    boxDestroy(&area);
    return found;
}

}  // namespace orv
