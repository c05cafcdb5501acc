#pragma once

// The median of a handful of measures (heights, gaps, baselines), as the layout steps compare a
// piece with what is typical of its page, line or word.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace orv {

/// The middle value of `values` (the upper one of an even count); zero when there are none.
template <class T>
T Median(std::vector<T> values) {
    if (values.empty()) {
        return T{};
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace orv
