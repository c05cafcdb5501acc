#include "page_layout/ResolutionEstimate.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "page_layout/LeptonicaHandles.h"

namespace orv {
namespace {

constexpr std::size_t kFewestGlyphs = 50;
// The median glyph of body text (mostly lower case, some capitals) is about this part of an em.
constexpr double kGlyphToEm = 0.6;
constexpr double kSmallestBody = 5.0;  // points
constexpr double kLargestBody = 40.0;  // points
constexpr double kTypicalBody = 10.0;  // points
constexpr unsigned int kLowestResolution = 72;
constexpr unsigned int kHighestResolution = 1200;
// Pages wider than this are halved first: enough detail remains, in a quarter of the time.
constexpr int kHalveAbove = 2000;

}  // namespace

std::optional<double> BodyEmPixels(const Pix* page) {
    if (page == nullptr) {
        return std::nullopt;
    }
    Pix* const source = const_cast<Pix*>(page);
    PixPtr binary(pixGetDepth(source) == 1 ? pixClone(source) : pixConvertTo1(source, 128));
    if (binary == nullptr) {
        return std::nullopt;
    }
    int factor = 1;
    if (pixGetWidth(binary.get()) > kHalveAbove) {
        // Any ink in a 2 x 2 square keeps it, so thin strokes survive.
        PixPtr halved(pixReduceRankBinary2(binary.get(), 1, nullptr));
        if (halved != nullptr) {
            binary = std::move(halved);
            factor = 2;
        }
    }
    const BoxaPtr boxes(pixConnCompBB(binary.get(), 8));
    if (boxes == nullptr) {
        return std::nullopt;
    }
    const int tallest = std::max(3, static_cast<int>(pixGetHeight(binary.get())) / 10);
    std::vector<int> heights;
    const int count = boxaGetCount(boxes.get());
    for (int i = 0; i < count; ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) != 0) {
            continue;
        }
        // Glyph-like: not a speck, not a rule, not a picture.
        if (h >= 3 && h <= tallest && w <= 4 * h && h <= 10 * w) {
            heights.push_back(h);
        }
    }
    if (heights.size() < kFewestGlyphs) {
        return std::nullopt;
    }
    const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
    std::nth_element(heights.begin(), middle, heights.end());
    return *middle * factor / kGlyphToEm;
}

unsigned int PlausibleResolution(double emPixels, unsigned int stated) {
    if (!(emPixels > 0) || stated == 0) {
        return stated;
    }
    const double points = emPixels * 72.0 / stated;
    if (points >= kSmallestBody && points <= kLargestBody) {
        return stated;
    }
    const double resolution = std::round(emPixels * 72.0 / kTypicalBody);
    return static_cast<unsigned int>(std::clamp(resolution, static_cast<double>(kLowestResolution),
                                                static_cast<double>(kHighestResolution)));
}

unsigned int LayoutResolution(const Pix* page, unsigned int stated) {
    const std::optional<double> em = BodyEmPixels(page);
    return em ? PlausibleResolution(*em, stated) : stated;
}

}  // namespace orv
