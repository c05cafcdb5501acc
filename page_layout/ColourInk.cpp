#include "page_layout/ColourInk.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "page_layout/EngineErrors.h"
#include "page_layout/LeptonicaHandles.h"

namespace orv {
namespace {

// A pixel at least this light in grey ...
constexpr int kPaleLuminance = 150;
// ... with a channel this much darker than its luminance is pale colour ink.
constexpr int kHiddenContrast = 96;
// Pale pixels (of those sampled) that make a word's worth of hidden ink.
constexpr unsigned int kPaleSamplesNeeded = 64;
// One pixel in kSampleStep x kSampleStep is looked at.
constexpr unsigned int kSampleStep = 4;

int LuminanceOf(const unsigned char* pixel) {
    return (306 * pixel[0] + 601 * pixel[1] + 117 * pixel[2] + 512) >> 10;
}

// Side of the square that closes over strokes: a tenth of an inch, odd, within sensible bounds
// for pages whose stated resolution is wrong.
l_int32 StrokeClosingSize(unsigned int resolution) {
    const l_int32 size = std::clamp(static_cast<l_int32>(resolution / 10), 15, 61);
    return size | 1;
}

PixPtr ChannelOf(const IDRS::ImageView& image, unsigned int channel) {
    PixPtr pix(
        pixCreateNoInit(static_cast<l_int32>(image.width), static_cast<l_int32>(image.height), 8));
    if (!pix) {
        RaiseEngineError(IDRS::kErrorEngineFailure, "DarkenColourInk", __LINE__);
    }
    l_uint32* const data = pixGetData(pix.get());
    const std::size_t wordsPerLine = static_cast<std::size_t>(pixGetWpl(pix.get()));
    for (unsigned int y = 0; y < image.height; ++y) {
        const unsigned char* source = image.pixels + std::size_t{y} * image.stride + channel;
        l_uint32* const line = data + y * wordsPerLine;
        for (unsigned int x = 0; x < image.width; ++x, source += 3) {
            SET_DATA_BYTE(line, x, *source);
        }
    }
    return pix;
}

}  // namespace

bool HasPaleColourInk(const IDRS::ImageView& image) {
    if (image.bytesPerPixel != 3) {
        return false;
    }
    unsigned int pale = 0;
    for (unsigned int y = 0; y < image.height; y += kSampleStep) {
        const unsigned char* const row = image.pixels + std::size_t{y} * image.stride;
        for (unsigned int x = 0; x < image.width; x += kSampleStep) {
            const unsigned char* const pixel = row + std::size_t{x} * 3;
            const int luminance = LuminanceOf(pixel);
            const int darkest = std::min({pixel[0], pixel[1], pixel[2]});
            if (luminance >= kPaleLuminance && darkest + kHiddenContrast <= luminance &&
                ++pale >= kPaleSamplesNeeded) {
                return true;
            }
        }
    }
    return false;
}

void DarkenColourInk(const IDRS::ImageView& image, unsigned int resolution, Pix* grey) {
    const l_int32 size = StrokeClosingSize(resolution);
    l_uint32* const greyData = pixGetData(grey);
    const std::size_t greyWords = static_cast<std::size_t>(pixGetWpl(grey));
    // One channel at a time, so that at most two channel copies exist at once.
    for (unsigned int channel = 0; channel < 3; ++channel) {
        const PixPtr ink = ChannelOf(image, channel);
        const PixPtr paper(pixCloseGray(ink.get(), size, size));
        if (!paper) {
            RaiseEngineError(IDRS::kErrorEngineFailure, "DarkenColourInk", __LINE__);
        }
        const l_uint32* const inkData = pixGetData(ink.get());
        const l_uint32* const paperData = pixGetData(paper.get());
        const std::size_t words = static_cast<std::size_t>(pixGetWpl(ink.get()));
        for (unsigned int y = 0; y < image.height; ++y) {
            const l_uint32* const inkLine = inkData + y * words;
            const l_uint32* const paperLine = paperData + y * words;
            l_uint32* const greyLine = greyData + y * greyWords;
            for (unsigned int x = 0; x < image.width; ++x) {
                const std::uint32_t below =
                    GET_DATA_BYTE(paperLine, x) -
                    std::min(GET_DATA_BYTE(inkLine, x), GET_DATA_BYTE(paperLine, x));
                SET_DATA_BYTE(greyLine, x,
                              std::min<std::uint32_t>(GET_DATA_BYTE(greyLine, x), 255 - below));
            }
        }
    }
}

}  // namespace orv
