#include "page_layout/BrokenPrint.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "idrs/ContentWalk.h"
#include "page_layout/EngineErrors.h"

namespace orv {
namespace {

// Readings at least this sure are of whole print: thickening is not tried. Broken receipts read
// at 60 to 86 (bytes-weighted mean), clean pages mostly above.
constexpr double kSureReading = 88.0;
// Small pieces of ink per character read from which a page's print counts as broken: clean
// pages, tables and charts show 0.04 to 0.35, broken receipts 0.7 to 1.4.
constexpr double kBrokenPieces = 0.5;
// The share of the small pieces that may be left once the strokes are a pixel thicker: on broken
// print that thickening helps, 35 to 70 % of them join; where specks, dirt or print that stays
// apart make them, 1 to 20 %.
constexpr double kLeftPieces = 0.75;
// The gain in mean confidence that the thicker print must bring.
constexpr double kClearGain = 1.0;
// The share of the characters the thicker reading must keep: thickening broken print keeps them
// within 3 % or finds more, on whole print letters that ran together cost 6 % and more...
constexpr double kKeptCharacters = 0.95;
// ... unless it reads far more surely: what the first reading had more of were guesses (print
// broken so badly that it read 55 where the thicker print reads 85; whole print gains 6 at most).
constexpr double kFarSurer = 10.0;
// The gain of a thickening step after which a second one is tried: print so broken that one
// pixel joined much of it may have more to join (a receipt went from 60 to 67, then to 69 and
// 25 words fewer wrong; gains of 1 to 4.5 were followed by none).
constexpr double kStepOnGain = 5.0;

// Characters (code points) of UTF-8 `text`.
std::size_t CharactersOf(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Small pieces of ink per character read, over the lines of `content`: at the page's own Otsu
// threshold, the connected pieces in each line's box at most a quarter of its height across.
double SmallPiecesPerCharacter(const GreyPage& page, const IDRS::PageContentData& content) {
    Pix* const grey = page.pix.get();
    Pix* binaryRaw = nullptr;
    if (pixOtsuAdaptiveThreshold(grey, pixGetWidth(grey), pixGetHeight(grey), 0, 0, 0.0f, nullptr,
                                 &binaryRaw) != 0 ||
        binaryRaw == nullptr) {
        return 0;
    }
    const PixPtr binary(binaryRaw);
    const int scale = page.scale;
    double pieces = 0;
    double characters = 0;
    IDRS::ForEachLine(content, [&](const IDRS::TextLineData& line) {
        for (const IDRS::WordData& word : line.words) {
            characters += static_cast<double>(CharactersOf(IDRS::TextOf(word)));
        }
        const int height = (line.box.bottom - line.box.top) / scale;
        BOX* box = boxCreate(line.box.left / scale, line.box.top / scale,
                             (line.box.right - line.box.left) / scale, height);
        const PixPtr clip(box != nullptr ? pixClipRectangle(binary.get(), box, nullptr) : nullptr);
        boxDestroy(&box);
        BOXA* found = clip != nullptr ? pixConnCompBB(clip.get(), 8) : nullptr;
        const int small = std::max(2, height / 4);
        for (l_int32 i = 0; found != nullptr && i < boxaGetCount(found); ++i) {
            l_int32 x = 0, y = 0, w = 0, h = 0;
            boxaGetBoxGeometry(found, i, &x, &y, &w, &h);
            pieces += std::max(w, h) <= small ? 1 : 0;
        }
        boxaDestroy(&found);
    });
    return characters > 0 ? pieces / characters : 0;
}

}  // namespace

ReadingScore ScoreOf(const IDRS::PageContentData& content) {
    ReadingScore score;
    double weighted = 0;
    double bytes = 0;
    IDRS::ForEachWord(content, [&](const IDRS::WordData& word) {
        const std::string text = IDRS::TextOf(word);
        weighted += static_cast<double>(text.size()) * word.confidence;
        bytes += static_cast<double>(text.size());
        score.characters += static_cast<double>(CharactersOf(text));
    });
    score.confidence = bytes > 0 ? weighted / bytes : 0;
    return score;
}

bool MayHoldBrokenPrint(const GreyPage& page, const IDRS::PageContentData& content) {
    if (page.pix == nullptr || pixGetDepth(page.pix.get()) != 8) {
        return false;
    }
    const double confidence = ScoreOf(content).confidence;
    return confidence > 0 && confidence < kSureReading &&
           SmallPiecesPerCharacter(page, content) >= kBrokenPieces;
}

bool ThickeningJoinsPieces(const GreyPage& page, const GreyPage& thicker,
                           const IDRS::PageContentData& content) {
    return SmallPiecesPerCharacter(thicker, content) <=
           kLeftPieces * SmallPiecesPerCharacter(page, content);
}

bool ReadsClearlyBetter(const ReadingScore& thicker, const ReadingScore& current) {
    return thicker.confidence >= current.confidence + kFarSurer ||
           (thicker.confidence >= current.confidence + kClearGain &&
            thicker.characters >= kKeptCharacters * current.characters);
}

bool ReadsFarBetter(const ReadingScore& thicker, const ReadingScore& current) {
    return thicker.confidence >= current.confidence + kStepOnGain;
}

GreyPage ThickenedPrint(const GreyPage& page) {
    // The darkest of each 2 x 2 block: the darker of each pixel and its left neighbour, then of
    // that and the one above (leptonica's rank filter gives the same in four times the time).
    Pix* const pix = page.pix.get();
    const PixPtr fromLeft(pixTranslate(nullptr, pix, 1, 0, L_BRING_IN_WHITE));
    const PixPtr across(
        fromLeft != nullptr ? pixMinOrMax(nullptr, pix, fromLeft.get(), L_CHOOSE_MIN) : nullptr);
    const PixPtr fromAbove(
        across != nullptr ? pixTranslate(nullptr, across.get(), 0, 1, L_BRING_IN_WHITE) : nullptr);
    GreyPage thicker;
    thicker.pix = PixPtr(fromAbove != nullptr
                             ? pixMinOrMax(nullptr, across.get(), fromAbove.get(), L_CHOOSE_MIN)
                             : nullptr);
    if (thicker.pix == nullptr) {
        RaiseEngineError(IDRS::kErrorEngineFailure, "ThickenedPrint", __LINE__);
    }
    pixCopyResolution(thicker.pix.get(), page.pix.get());
    thicker.scale = page.scale;
    thicker.resolution = page.resolution;
    thicker.layoutResolution = page.layoutResolution;
    return thicker;
}

}  // namespace orv
