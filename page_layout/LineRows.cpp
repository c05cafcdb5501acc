/*
 * OnOneRow compares the vertical overlap of two boxes. ClearGap measures the horizontal gap
 * between two boxes and rejects it when a listed word box overlaps it. MoveWordsInto merges one
 * line's words into another, sorted by left edge.
 */
#include "page_layout/LineRows.h"

#include <algorithm>
#include <iterator>

#include "idrs/ContentWalk.h"

namespace orv {

bool OnOneRow(const PixelRect& a, const PixelRect& b) {
    // Example: heights 20 and 30 sharing 10 rows give 20 >= 20, so they are on one row; boxes that
    // only touch share 0 rows.
    const int shared = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return shared > 0 && shared * 2 >= std::min(a.Height(), b.Height());
}

std::optional<int> ClearGap(const PixelRect& a, const PixelRect& b,
                            const std::vector<PixelRect>& words) {
    const bool aFirst = a.right <= b.left;
    if (!aFirst && b.right > a.left) {
        return std::nullopt;
    }
    const PixelRect gap{aFirst ? a.right : b.right, std::max(a.top, b.top),
                        aFirst ? b.left : a.left, std::min(a.bottom, b.bottom)};
    // The strict overlap tests let boxes that only touch the gap's edges, a and b included, leave
    // it clear. When a and b share no rows the gap has no height, so nothing crosses it.
    const bool crossed = std::any_of(words.begin(), words.end(), [&gap](const PixelRect& word) {
        return std::min(word.right, gap.right) > std::max(word.left, gap.left) &&
               std::min(word.bottom, gap.bottom) > std::max(word.top, gap.top);
    });
    if (crossed) {
        return std::nullopt;
    }
    return gap.Width();
}

void MoveWordsInto(IDRS::TextLineData& from, IDRS::TextLineData& into) {
    if (from.words.empty()) {
        return;
    }
    // An empty target takes the source box as it is, rather than enclosing its own unused box.
    into.box = into.words.empty() ? from.box : IDRS::Enclosing(into.box, from.box);
    std::move(from.words.begin(), from.words.end(), std::back_inserter(into.words));
    from.words.clear();
    std::stable_sort(
        into.words.begin(), into.words.end(),
        [](const IDRS::WordData& a, const IDRS::WordData& b) { return a.box.left < b.box.left; });
}

}  // namespace orv
