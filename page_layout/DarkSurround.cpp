#include "page_layout/DarkSurround.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "page_layout/LeptonicaHandles.h"

namespace orv {
namespace {

// Grey levels below this are the black of a scanner's bed: darker than faded print, and than most
// coloured bands.
constexpr int kSurroundBlack = 32;
// A dark region whose glyph-sized light holes make up more than one part in this many of it
// carries print.
constexpr int kPrintShare = 100;

using Histogram = std::array<std::uint64_t, 256>;

// Otsu's threshold of `histogram`: the level that splits it into the two classes whose means lie
// furthest apart, weighted by their sizes (as Tesseract's own thresholder finds it).
int OtsuLevel(const Histogram& histogram) {
    double total = 0;
    double sum = 0;
    for (int level = 0; level < 256; ++level) {
        total += static_cast<double>(histogram[level]);
        sum += static_cast<double>(level) * static_cast<double>(histogram[level]);
    }
    double below = 0;
    double belowSum = 0;
    double best = -1;
    int bestLevel = 0;
    for (int level = 0; level < 255; ++level) {
        below += static_cast<double>(histogram[level]);
        belowSum += static_cast<double>(level) * static_cast<double>(histogram[level]);
        if (below == 0 || below == total) {
            continue;
        }
        const double meanBelow = belowSum / below;
        const double meanAbove = (sum - belowSum) / (total - below);
        const double spread =
            below * (total - below) * (meanBelow - meanAbove) * (meanBelow - meanAbove);
        if (spread > best) {
            best = spread;
            bestLevel = level;
        }
    }
    return bestLevel;
}

// The grey levels of `page`, all of them and those outside `mask`.
void Histograms(Pix* page, Pix* mask, Histogram& all, Histogram& outside) {
    const int width = pixGetWidth(page);
    const int height = pixGetHeight(page);
    const l_int32 greyWords = pixGetWpl(page);
    const l_int32 maskWords = pixGetWpl(mask);
    const l_uint32* grey = pixGetData(page);
    const l_uint32* masked = pixGetData(mask);
    for (int y = 0; y < height; ++y, grey += greyWords, masked += maskWords) {
        for (int x = 0; x < width; ++x) {
            const int level = GET_DATA_BYTE(grey, x);
            ++all[level];
            if (GET_DATA_BIT(masked, x) == 0) {
                ++outside[level];
            }
        }
    }
}

// Whether the dark `surround` holds light glyph-sized holes, as white print on a dark band at
// the page's edge does; the scanner's bed holds none. (The sheet itself, when the surround
// encloses it, is far larger than a glyph.)
bool HoldsPrint(Pix* surround, unsigned int resolution) {
    const PixPtr holes(pixHolesByFilling(surround, 4));
    if (holes == nullptr) {
        return true;
    }
    const int smallest = std::max(2, static_cast<int>(resolution / 50));
    const int largest = std::max(smallest, static_cast<int>(resolution / 2));
    const PixPtr sized(pixSelectBySize(holes.get(), largest, largest, 4, L_SELECT_IF_BOTH,
                                       L_SELECT_IF_LTE, nullptr));
    const PixPtr glyphs(sized != nullptr
                            ? pixSelectBySize(sized.get(), smallest, smallest, 4,
                                              L_SELECT_IF_EITHER, L_SELECT_IF_GTE, nullptr)
                            : nullptr);
    l_int32 holePixels = 0;
    l_int32 surroundPixels = 0;
    if (glyphs == nullptr || pixCountPixels(glyphs.get(), &holePixels, nullptr) != 0 ||
        pixCountPixels(surround, &surroundPixels, nullptr) != 0) {
        return true;
    }
    // In 64 bits: the largest page's holes times the share would not fit in 32.
    return static_cast<std::int64_t>(holePixels) * kPrintShare >= surroundPixels;
}

}  // namespace

bool WhitenDarkSurround(Pix* page, unsigned int resolution) {
    if (page == nullptr || pixGetDepth(page) != 8) {
        return false;
    }
    const PixPtr black(pixThresholdToBinary(page, kSurroundBlack));
    if (black == nullptr) {
        return false;
    }
    // Cheap first: a page without black on its edge has no surround.
    const PixPtr surround(pixExtractBorderConnComps(black.get(), 8));
    l_int32 count = 0;
    if (surround == nullptr || pixCountPixels(surround.get(), &count, nullptr) != 0 || count == 0) {
        return false;
    }
    // The paper's edge shades from black to white over a few pixels.
    const int fringe = 2 * std::max(1, static_cast<int>(resolution / 100)) + 1;
    const PixPtr mask(pixDilateBrick(nullptr, surround.get(), fringe, fringe));
    if (mask == nullptr) {
        return false;
    }
    Histogram all{};
    Histogram outside{};
    Histograms(page, mask.get(), all, outside);
    if (OtsuLevel(outside) - OtsuLevel(all) < kSurroundPull ||
        HoldsPrint(surround.get(), resolution)) {
        return false;
    }
    pixSetMasked(page, mask.get(), 255);
    return true;
}

}  // namespace orv
