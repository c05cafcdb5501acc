#include "page_layout/RulingLines.h"

#include <leptonica/allheaders.h>

#include <algorithm>

#include "page_layout/LeptonicaHandles.h"

namespace orv {
namespace {

// The long runs of ink of at least `width` x `height` pixels, as boxes no thicker than
// `maxThickness` across the run.
std::vector<IDRS::IDRS_RECT> Runs(const Pix* binary, int width, int height, int maxThickness,
                                  bool horizontal, int scale) {
    std::vector<IDRS::IDRS_RECT> runs;
    const PixPtr opened(pixOpenBrick(nullptr, const_cast<Pix*>(binary), width, height));
    if (opened == nullptr) {
        return runs;
    }
    const BoxaPtr boxes(pixConnCompBB(opened.get(), 8));
    if (boxes == nullptr) {
        return runs;
    }
    const int count = boxaGetCount(boxes.get());
    for (int i = 0; i < count; ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) != 0) {
            continue;
        }
        if ((horizontal ? h : w) > maxThickness) {
            continue;  // a filled area, not a line
        }
        IDRS::IDRS_RECT rect;
        rect.left = x * scale;
        rect.top = y * scale;
        rect.right = (x + w) * scale;
        rect.bottom = (y + h) * scale;
        runs.push_back(rect);
    }
    return runs;
}

}  // namespace

RulingLines FindRulingLines(const Pix* page, int scale, unsigned int resolution) {
    RulingLines lines;
    if (page == nullptr || resolution == 0) {
        return lines;
    }
    // A fixed threshold is enough for dark lines on a light ground.
    constexpr int kInkBelow = 128;
    const PixPtr owned(pixConvertTo1(const_cast<Pix*>(page), kInkBelow));
    const Pix* const binary = owned.get();
    if (binary == nullptr) {
        return lines;
    }
    const int dpi = static_cast<int>(resolution);
    const int longRun = std::max(8, dpi / 2);
    const int shortRun = std::max(6, dpi / 4);
    const int thickness = std::max(2, dpi / 20);
    lines.horizontal = Runs(binary, longRun, 1, thickness, true, scale);
    lines.vertical = Runs(binary, 1, shortRun, thickness, false, scale);
    return lines;
}

}  // namespace orv
