/*
 * Refits a line's word boxes to the ink of a 1-bit image. InkedColumns marks which columns of the
 * line's rows hold ink. PartingColumn picks a boundary between each pair of neighbouring words
 * from those marks. FitLineWords gives each word the span between consecutive boundaries, shrunk
 * by InkBoxIn to the ink inside it.
 */
#include "page_layout/LineWordBoxes.h"

#include <leptonica/allheaders.h>

#include <algorithm>

#include "page_layout/InkBox.h"
#include "page_layout/LeptonicaHandles.h"

namespace orv {
namespace {

// Whether each column of `binary` holds ink in the rows from `top` to `bottom`.
std::vector<bool> InkedColumns(Pix* binary, int top, int bottom) {
    const int width = static_cast<int>(pixGetWidth(binary));
    std::vector<bool> inked(static_cast<std::size_t>(width), false);
    BOX* rows = boxCreate(0, top, width, bottom - top);
    // If the clip or the column count fails, every column reads blank, so PartingColumn parts
    // midway between the two centres.
    PixPtr band(rows != nullptr ? pixClipRectangle(binary, rows, nullptr) : nullptr);
    boxDestroy(&rows);
    if (band == nullptr) {
        return inked;
    }
    NUMA* counts = pixCountPixelsByColumn(band.get());
    if (counts == nullptr) {
        return inked;
    }
    for (int x = 0; x < width && x < numaGetCount(counts); ++x) {
        l_float32 count = 0;
        numaGetFValue(counts, x, &count);
        inked[static_cast<std::size_t>(x)] = count > 0;
    }
    numaDestroy(&counts);
    return inked;
}

// The column two neighbouring words part at: the middle of the widest blank run between their
// centres, or halfway between their boxes when there is none.
int PartingColumn(const std::vector<bool>& inked, const PixelRect& left, const PixelRect& right) {
    const int from = std::max(0, left.CentreX());
    const int to = std::min(static_cast<int>(inked.size()), right.CentreX());
    int bestStart = -1;
    int bestLength = 0;
    // Example: centres at 100 and 160 with blank runs 120–130 and 140–144 give column 125. When
    // from is not below to, the loop is skipped and the halfway fallback applies.
    for (int x = from; x < to;) {
        if (inked[static_cast<std::size_t>(x)]) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < to && !inked[static_cast<std::size_t>(x)]) {
            ++x;
        }
        if (x - start > bestLength) {
            bestStart = start;
            bestLength = x - start;
        }
    }
    return bestLength > 0 ? bestStart + bestLength / 2 : (left.right + right.left) / 2;
}

}  // namespace

std::vector<PixelRect> FitLineWords(const Pix* binary, const PixelRect& line,
                                    const std::vector<PixelRect>& words) {
    if (binary == nullptr || words.empty()) {
        return words;
    }
    Pix* const pix = const_cast<Pix*>(binary);
    // Clamping the line to the image keeps the column marks and every share inside it.
    const PixelRect rows{std::max(0, line.left), std::max(0, line.top),
                         std::min(static_cast<int>(pixGetWidth(pix)), line.right),
                         std::min(static_cast<int>(pixGetHeight(pix)), line.bottom)};
    if (rows.Empty()) {
        return words;
    }
    const std::vector<bool> inked = InkedColumns(pix, rows.top, rows.bottom);
    std::vector<PixelRect> fitted = words;
    int from = rows.left;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const int to = i + 1 < words.size()
                           ? std::min(rows.right, PartingColumn(inked, words[i], words[i + 1]))
                           : rows.right;
        fitted[i] = InkBoxIn(pix, PixelRect{from, rows.top, to, rows.bottom}).value_or(words[i]);
        // Keeping from at least at to stops a later share from starting left of an earlier one
        // when boundaries come out of order. Such a share is empty, so InkBoxIn gives nothing and
        // the word keeps its box.
        from = std::max(from, to);
    }
    return fitted;
}

}  // namespace orv
