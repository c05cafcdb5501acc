/*
 * Builds the 8-bit grey Leptonica page that Tesseract reads from an IDRS image view, and turns
 * such a page by quarter turns. Every Leptonica call that allocates goes through Checked, so a
 * null result becomes an engine failure. A GreyPage owns its Pix through PixPtr, and its scale and
 * resolution record any halving.
 */
#include "tesseract_recognizer/GreyPage.h"

#include <leptonica/allheaders.h>

#include <cstddef>
#include <cstdint>

#include "tesseract_recognizer/EngineErrors.h"

namespace orv {
namespace {

// Integer luminance weights (ITU-R BT.601), scaled by 1024.
constexpr std::uint32_t kRedWeight = 306;
constexpr std::uint32_t kGreenWeight = 601;
constexpr std::uint32_t kBlueWeight = 117;

PixPtr Checked(Pix* pix, const char* where) {
    if (pix == nullptr) {
        RaiseEngineError(EngineError::EngineFailure, where, __LINE__);
    }
    return PixPtr(pix);
}

}  // namespace

void PixDeleter::operator()(Pix* pix) const noexcept {
    pixDestroy(&pix);
}

// Leptonica's getters take a non-const Pix*, hence the const_cast.
int PixWidth(const Pix* pix) {
    return pixGetWidth(const_cast<Pix*>(pix));
}
int PixHeight(const Pix* pix) {
    return pixGetHeight(const_cast<Pix*>(pix));
}

GreyPage MakeGreyPage(const IDRS::ImageView& image) {
    PixPtr grey = Checked(
        pixCreateNoInit(static_cast<l_int32>(image.width), static_cast<l_int32>(image.height), 8),
        "MakeGreyPage");
    l_uint32* const data = pixGetData(grey.get());
    const l_int32 wordsPerLine = pixGetWpl(grey.get());
    for (unsigned int y = 0; y < image.height; ++y) {
        // Source rows are reached by stride, which may exceed the pixel bytes; size_t keeps the
        // offset from wrapping.
        const unsigned char* source = image.pixels + std::size_t{y} * image.stride;
        // Leptonica pads each row to whole 32-bit words, so destination rows advance by
        // wordsPerLine words.
        l_uint32* const line = data + std::size_t{y} * static_cast<std::size_t>(wordsPerLine);
        // Any other pixel size is read as three bytes, red, green, blue.
        if (image.bytesPerPixel == 1) {
            for (unsigned int x = 0; x < image.width; ++x) {
                SET_DATA_BYTE(line, x, source[x]);
            }
        } else {
            for (unsigned int x = 0; x < image.width; ++x, source += 3) {
                // Adding 512 rounds to nearest: white gives (1024*255+512)>>10 = 255.
                const std::uint32_t luminance = (kRedWeight * source[0] + kGreenWeight * source[1] +
                                                 kBlueWeight * source[2] + 512) >>
                                                10;
                SET_DATA_BYTE(line, x, luminance);  // weights sum to 1024: at most 255
            }
        }
    }
    pixSetResolution(grey.get(), static_cast<l_int32>(image.resolution),
                     static_cast<l_int32>(image.resolution));

    GreyPage page{std::move(grey), 1, image.resolution};
    if (image.width > kLongestTesseractSide || image.height > kLongestTesseractSide) {
        // Area-averaged halving keeps thin strokes; boxes are doubled back by the reader.
        page.pix = Checked(pixScaleAreaMap2(page.pix.get()), "MakeGreyPage");
        page.scale = 2;
        // Rounded up: 301 dpi becomes 151.
        page.resolution = (image.resolution + 1) / 2;
    }
    return page;
}

void TurnClockwise(GreyPage& page, IDRS::PageOrientation degrees) {
    // Whole turns drop out: 270 gives 3 quarter turns, 450 gives 1.
    const l_int32 quarterTurns = static_cast<l_int32>(degrees / 90 % 4);
    if (quarterTurns == 0) {
        return;
    }
    page.pix = Checked(pixRotateOrth(page.pix.get(), quarterTurns), "TurnClockwise");
}

}  // namespace orv
