#include "page_layout/UnevenLight.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "page_layout/EngineErrors.h"

namespace orv {
namespace {

// The paper is looked at in squares of a sixteenth of the page's shorter side, each small enough
// for the light to be even within it and large enough to hold paper between the letters.
constexpr int kSquaresAcross = 16;
constexpr int kSmallestSquare = 8;
// Pages whose darker paper keeps at least this part of the brighter paper's brightness are read
// as they are. Scans and evenly lit photos keep over 0.9 (the evaluation pages: 0.78 and more, a
// receipt's creased and shaded paper the lowest); a shadow that one threshold cannot bridge
// leaves well under 0.7.
constexpr double kEvenEnough = 0.7;
// The darker and the brighter paper: these parts of the squares are darker.
constexpr double kDarkerPaper = 0.1;
constexpr double kBrighterPaper = 0.9;
// Light changes gradually: no two squares side by side differ by more than this part of the
// range between the darker and the brighter paper.
constexpr int kGradualSteps = 3;

int Level(Pix* pix, int x, int y) {
    l_uint32 value = 0;
    pixGetPixel(pix, x, y, &value);
    return static_cast<int>(value);
}

}  // namespace

bool HasUnevenLight(const Pix* grey) {
    Pix* const source = const_cast<Pix*>(grey);
    if (source == nullptr || pixGetDepth(source) != 8) {
        return false;
    }
    // A page too small for two squares across has no light to even out (and Leptonica would only
    // complain of its empty reductions).
    if (std::min(pixGetWidth(source), pixGetHeight(source)) < 4 * 2 * kSmallestSquare) {
        return false;
    }
    // Averaged over 4 x 4 pixels first, so specks of noise do not pass for paper.
    const PixPtr half(pixScaleAreaMap2(source));
    const PixPtr quarter(half != nullptr ? pixScaleAreaMap2(half.get()) : nullptr);
    if (quarter == nullptr) {
        return false;
    }
    const int side = std::min(pixGetWidth(quarter.get()), pixGetHeight(quarter.get()));
    const int square = std::max(kSmallestSquare, side / kSquaresAcross);
    if (side < 2 * square) {
        return false;
    }
    // The brightest pixel of each square is its paper.
    const PixPtr paper(pixScaleGrayMinMax(quarter.get(), square, square, L_CHOOSE_MAX));
    if (paper == nullptr) {
        return false;
    }
    const int width = pixGetWidth(paper.get());
    const int height = pixGetHeight(paper.get());
    std::vector<int> levels;
    levels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    int steepest = 0;  // the largest step between squares side by side
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int level = Level(paper.get(), x, y);
            if (x > 0) {
                steepest = std::max(steepest, std::abs(level - Level(paper.get(), x - 1, y)));
            }
            if (y > 0) {
                steepest = std::max(steepest, std::abs(level - Level(paper.get(), x, y - 1)));
            }
            levels.push_back(level);
        }
    }
    std::sort(levels.begin(), levels.end());
    const auto at = [&levels](double part) {
        return levels[static_cast<std::size_t>(part * static_cast<double>(levels.size() - 1))];
    };
    const int darker = at(kDarkerPaper);
    const int brighter = at(kBrighterPaper);
    return darker < kEvenEnough * brighter && steepest * kGradualSteps <= brighter - darker;
}

void EvenOutLight(GreyPage& page) {
    if (pixGetDepth(page.pix.get()) != 8 || !HasUnevenLight(page.pix.get())) {
        return;
    }
    Pix* const even = pixBackgroundNormSimple(page.pix.get(), nullptr, nullptr);
    if (even == nullptr) {
        RaiseEngineError(IDRS::kErrorEngineFailure, "EvenOutLight", __LINE__);
    }
    page.pix.reset(even);
}

}  // namespace orv
