#include "page_layout/DecimalPoints.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "page_layout/LeptonicaHandles.h"
#include "page_layout/Median.h"

namespace orv {
namespace {

bool IsDigit(const std::string& text) {
    return text.size() == 1 && text[0] >= '0' && text[0] <= '9';
}

// The ink pieces of `word` on `binary`, in the page's pixels.
std::vector<PixelRect> InkPieces(Pix* binary, const PixelRect& word) {
    std::vector<PixelRect> pieces;
    BOX* area = boxCreate(word.left, word.top, word.Width(), word.Height());
    if (area == nullptr) {
        return pieces;
    }
    const PixPtr clip(pixClipRectangle(binary, area, nullptr));
    boxDestroy(&area);
    if (clip == nullptr) {
        return pieces;
    }
    const BoxaPtr boxes(pixConnComp(clip.get(), nullptr, 8));
    if (boxes == nullptr) {
        return pieces;
    }
    for (l_int32 i = 0; i < boxaGetCount(boxes.get()); ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) == 0) {
            pieces.push_back(
                PixelRect{word.left + x, word.top + y, word.left + x + w, word.top + y + h});
        }
    }
    return pieces;
}

}  // namespace

std::optional<MissedPoint> FindMissedPoint(const Pix* binary, const PixelRect& word,
                                           const std::vector<Glyph>& glyphs) {
    if (binary == nullptr || pixGetDepth(const_cast<Pix*>(binary)) != 1 || glyphs.size() < 2 ||
        word.Empty()) {
        return std::nullopt;
    }
    bool digitsSideBySide = false;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].text == ".") {
            return std::nullopt;  // read with its point
        }
        digitsSideBySide =
            digitsSideBySide || (i > 0 && IsDigit(glyphs[i - 1].text) && IsDigit(glyphs[i].text));
    }
    if (!digitsSideBySide) {
        return std::nullopt;
    }
    const std::vector<PixelRect> pieces = InkPieces(const_cast<Pix*>(binary), word);
    // The digits' height and baseline, from the pieces at least half as high as the word.
    std::vector<int> heights;
    std::vector<int> bottoms;
    for (const PixelRect& piece : pieces) {
        if (piece.Height() * 2 >= word.Height()) {
            heights.push_back(piece.Height());
            bottoms.push_back(piece.bottom);
        }
    }
    if (heights.size() < 2) {
        return std::nullopt;
    }
    const int digitHeight = Median(heights);
    const int baseline = Median(bottoms);
    // A point is round, a twelfth to three tenths of a digit's height, and sits on the baseline.
    const int largest = std::max(2, digitHeight * 3 / 10);
    const int smallest = std::max(2, digitHeight / 12);
    const int slack = std::max(1, digitHeight / 8);
    const auto roundSpeck = [&](const PixelRect& piece) {
        const int w = piece.Width();
        const int h = piece.Height();
        return w <= largest && h <= largest && w >= smallest && h >= smallest &&
               std::max(w, h) <= 2 * std::min(w, h);
    };
    std::optional<std::size_t> speck;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!roundSpeck(pieces[i])) {
            continue;
        }
        if (speck) {
            return std::nullopt;  // specks of broken print, not one point
        }
        speck = i;
    }
    if (!speck || std::abs(pieces[*speck].bottom - baseline) > slack) {
        return std::nullopt;
    }
    const PixelRect point = pieces[*speck];
    // Blank columns on both sides: the foot of a broken "1" or "2" stands under its glyph.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i != *speck && pieces[i].left <= point.right && point.left - 1 < pieces[i].right) {
            return std::nullopt;
        }
    }
    // Between two digits read side by side, with one to three digits after it: a figure's
    // decimals.
    const int x = point.CentreX();
    std::size_t after = 0;
    while (after < glyphs.size() && glyphs[after].box.CentreX() < x) {
        ++after;
    }
    if (after == 0 || after == glyphs.size() || !IsDigit(glyphs[after - 1].text)) {
        return std::nullopt;
    }
    // The ink just left and right of it belongs to those two digits, not to one glyph broken in
    // two halves with a speck between.
    const auto nearestGlyph = [&glyphs](const PixelRect& piece) {
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < glyphs.size(); ++i) {
            if (std::abs(glyphs[i].box.CentreX() - piece.CentreX()) <
                std::abs(glyphs[nearest].box.CentreX() - piece.CentreX())) {
                nearest = i;
            }
        }
        return nearest;
    };
    const PixelRect* leftInk = nullptr;
    const PixelRect* rightInk = nullptr;
    for (const PixelRect& piece : pieces) {
        if (piece.Height() * 2 < word.Height()) {
            continue;
        }
        if (piece.right <= point.left && (leftInk == nullptr || piece.right > leftInk->right)) {
            leftInk = &piece;
        }
        if (piece.left >= point.right && (rightInk == nullptr || piece.left < rightInk->left)) {
            rightInk = &piece;
        }
    }
    if (leftInk == nullptr || rightInk == nullptr || nearestGlyph(*leftInk) >= after ||
        nearestGlyph(*rightInk) < after) {
        return std::nullopt;
    }
    std::size_t decimals = 0;
    while (after + decimals < glyphs.size() && IsDigit(glyphs[after + decimals].text)) {
        ++decimals;
    }
    if (decimals == 0 || decimals > 3) {
        return std::nullopt;
    }
    return MissedPoint{after, point};
}

}  // namespace orv
