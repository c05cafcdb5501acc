#include "page_layout/ResolutionEstimate.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "page_layout/LeptonicaHandles.h"
#include "page_layout/Median.h"
#include "page_layout/PixelRect.h"

namespace orv {
namespace {

constexpr std::size_t kFewestGlyphs = 50;
constexpr std::size_t kFewestRows = 5;
// Glyphs in a row: a chain of at least this many pieces of ink.
constexpr std::size_t kShortestRow = 4;
// The median glyph of body text (mostly lower case, some capitals) is about this part of an em.
constexpr double kGlyphToEm = 0.6;
// Tesseract's layout reads body text down to about 2.5 points by the stated resolution and up to
// any size; only text well outside that tells the stated resolution is wrong.
constexpr double kSmallestBody = 3.0;  // points
constexpr double kLargestBody = 40.0;  // points
constexpr double kTypicalBody = 10.0;  // points
constexpr unsigned int kLowestResolution = 72;
constexpr unsigned int kHighestResolution = 1200;
// Pages wider than this are halved first: enough detail remains, in a quarter of the time.
constexpr int kHalveAbove = 2000;

// The glyph-sized pieces of ink of `binary`: not a speck, not a rule, not a picture.
std::vector<PixelRect> GlyphBoxes(Pix* binary) {
    std::vector<PixelRect> glyphs;
    const BoxaPtr boxes(pixConnCompBB(binary, 8));
    if (boxes == nullptr) {
        return glyphs;
    }
    const int tallest = std::max(3, static_cast<int>(pixGetHeight(binary)) / 10);
    const int count = boxaGetCount(boxes.get());
    for (int i = 0; i < count; ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) == 0 && h >= 3 && h <= tallest &&
            w <= 4 * h && h <= 10 * w) {
            glyphs.push_back(PixelRect{x, y, x + w, y + h});
        }
    }
    return glyphs;
}

// Whether `b` can follow `a` in a row of letters: close to its right, overlapping it across most
// of the smaller height, neither more than twice as tall as the other.
bool Follows(const PixelRect& a, const PixelRect& b) {
    const int gap = b.left - a.right;
    const int smaller = std::min(a.Height(), b.Height());
    const int larger = std::max(a.Height(), b.Height());
    const int overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return gap <= larger && gap >= -a.Width() / 2 && overlap * 2 >= smaller &&
           larger <= 2 * smaller;
}

// The glyph that stands for the chain `glyph` is in (chains as a union-find forest).
std::size_t ChainOf(std::vector<std::size_t>& parent, std::size_t glyph) {
    while (parent[glyph] != glyph) {
        parent[glyph] = parent[parent[glyph]];
        glyph = parent[glyph];
    }
    return glyph;
}

// The glyphs of `glyphs` (sorted left to right) chained into rows: each is linked to the nearest
// glyph that can follow it. The chains, as lists of glyph indices.
std::vector<std::vector<std::size_t>> Chains(const std::vector<PixelRect>& glyphs) {
    std::vector<std::size_t> parent(glyphs.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const PixelRect& a = glyphs[i];
        std::optional<std::size_t> nearest;
        for (std::size_t j = i + 1; j < glyphs.size() && glyphs[j].left - a.right <= 4 * a.Height();
             ++j) {
            if (Follows(a, glyphs[j]) && (!nearest || glyphs[j].left < glyphs[*nearest].left)) {
                nearest = j;
            }
        }
        if (nearest) {
            parent[ChainOf(parent, i)] = ChainOf(parent, *nearest);
        }
    }
    std::vector<std::vector<std::size_t>> chains(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        chains[ChainOf(parent, i)].push_back(i);
    }
    return chains;
}

// Whether `chain` is a row of letters: long enough, and most of its pieces upright (not the flat
// dashes of a dashed rule).
bool IsRow(const std::vector<PixelRect>& glyphs, const std::vector<std::size_t>& chain) {
    const auto upright = std::count_if(chain.begin(), chain.end(), [&glyphs](std::size_t g) {
        return glyphs[g].Height() * 5 >= glyphs[g].Width() * 4;
    });
    return chain.size() >= kShortestRow && static_cast<std::size_t>(upright) * 2 >= chain.size();
}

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
    std::vector<PixelRect> glyphs = GlyphBoxes(binary.get());
    std::sort(glyphs.begin(), glyphs.end(),
              [](const PixelRect& a, const PixelRect& b) { return a.left < b.left; });
    std::vector<int> heights;
    std::size_t rows = 0;
    for (const std::vector<std::size_t>& chain : Chains(glyphs)) {
        if (IsRow(glyphs, chain)) {
            ++rows;
            for (const std::size_t g : chain) {
                heights.push_back(glyphs[g].Height());
            }
        }
    }
    if (heights.size() < kFewestGlyphs || rows < kFewestRows) {
        return std::nullopt;
    }
    return Median(std::move(heights)) * factor / kGlyphToEm;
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
