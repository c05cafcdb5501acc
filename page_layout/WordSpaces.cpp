#include "page_layout/WordSpaces.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <string>

namespace orv {
namespace {

// The blank gap must be this share of the word's height: word spaces are a quarter to a third
// of an em, about a third to a half of the height of capitals and figures.
constexpr double kSpaceShare = 0.3;
// Words read with less than even odds are left alone.
constexpr float kMinConfidence = 50.0f;
// A space is at least this many times as wide as the word's gaps between letters or figures.
constexpr int kInsideGapTimes = 2;
// Words lower than this many pixels are too coarse to tell a space from a letter gap.
constexpr int kMinHeight = 10;

enum class GlyphKind { kFigure, kLetter, kOther };

GlyphKind KindOf(const std::string& text) {
    if (text.size() != 1) {
        // Other scripts set figures beside their characters with gaps of their own (a Han
        // character is as wide as it is high).
        return GlyphKind::kOther;
    }
    const unsigned char c = static_cast<unsigned char>(text[0]);
    if (c >= '0' && c <= '9') {
        return GlyphKind::kFigure;
    }
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        return GlyphKind::kLetter;
    }
    return GlyphKind::kOther;
}

// Whether a space may part `before` from `after`: a run of figures meets a letter, but not at a
// "1", and not a figure followed by a small letter (ordinals and units, "3rd", "5kg", are written
// together as often as apart).
bool MayPart(const std::string& before, const std::string& after) {
    if (before == "1" || after == "1") {
        return false;
    }
    if (after[0] >= 'a' && after[0] <= 'z') {
        return false;
    }
    const GlyphKind a = KindOf(before);
    const GlyphKind b = KindOf(after);
    return (a == GlyphKind::kFigure && b == GlyphKind::kLetter) ||
           (a == GlyphKind::kLetter && b == GlyphKind::kFigure);
}

}  // namespace

std::vector<std::size_t> FindWordSpaces(const Pix* binary, const PixelRect& word,
                                        const std::vector<Glyph>& glyphs, float confidence) {
    std::vector<std::size_t> starts;
    if (binary == nullptr || pixGetDepth(const_cast<Pix*>(binary)) != 1 || glyphs.size() < 2 ||
        confidence < kMinConfidence) {
        return starts;
    }
    bool mayPart = false;
    for (std::size_t i = 0; i + 1 < glyphs.size() && !mayPart; ++i) {
        mayPart = MayPart(glyphs[i].text, glyphs[i + 1].text);
    }
    if (!mayPart) {
        return starts;  // most words: nothing to look at
    }
    Pix* const pix = const_cast<Pix*>(binary);
    const int left = std::max(0, word.left);
    const int top = std::max(0, word.top);
    const int right = std::min(word.right, static_cast<int>(pixGetWidth(pix)));
    const int bottom = std::min(word.bottom, static_cast<int>(pixGetHeight(pix)));
    const int height = bottom - top;
    if (right <= left || height < kMinHeight) {
        return starts;
    }
    // Which columns of the word hold ink.
    const l_uint32* const data = pixGetData(pix);
    const int wpl = pixGetWpl(pix);
    std::vector<bool> inked(static_cast<std::size_t>(right - left), false);
    for (int y = top; y < bottom; ++y) {
        const l_uint32* const row = data + static_cast<std::ptrdiff_t>(y) * wpl;
        for (int x = left; x < right; ++x) {
            if (GET_DATA_BIT(row, x) != 0) {
                inked[static_cast<std::size_t>(x - left)] = true;
            }
        }
    }
    // The longest blank run between the middles of each two neighbouring glyphs.
    std::vector<int> gaps;
    for (std::size_t i = 0; i + 1 < glyphs.size(); ++i) {
        const int from = std::clamp(glyphs[i].box.CentreX(), left, right) - left;
        const int to = std::clamp(glyphs[i + 1].box.CentreX(), left, right) - left;
        int longest = 0;
        int run = 0;
        for (int x = from; x < to; ++x) {
            run = inked[static_cast<std::size_t>(x)] ? 0 : run + 1;
            longest = std::max(longest, run);
        }
        gaps.push_back(longest);
    }
    // Figures beside figures and letters beside letters stand inside one word: a space is at least
    // twice as wide as the widest of their gaps. A word without such a pair gives no measure and is
    // left as read (a typewriter face sets "3rd" with gaps as wide as a proportional space).
    int insideGap = -1;
    for (std::size_t i = 0; i + 1 < glyphs.size(); ++i) {
        const GlyphKind a = KindOf(glyphs[i].text);
        if (a != GlyphKind::kOther && a == KindOf(glyphs[i + 1].text)) {
            insideGap = std::max(insideGap, gaps[i]);
        }
    }
    if (insideGap < 0) {
        return starts;
    }
    const int minGap =
        std::max(static_cast<int>(kSpaceShare * height + 0.5), kInsideGapTimes * insideGap);
    for (std::size_t i = 0; i + 1 < glyphs.size(); ++i) {
        if (gaps[i] >= minGap && MayPart(glyphs[i].text, glyphs[i + 1].text)) {
            starts.push_back(i + 1);
        }
    }
    return starts;
}

}  // namespace orv
