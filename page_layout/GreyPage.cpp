#include "page_layout/GreyPage.h"

#include <leptonica/allheaders.h>

#include <cstddef>
#include <cstdint>

#include "page_layout/ColourInk.h"
#include "page_layout/DarkSurround.h"
#include "page_layout/EngineErrors.h"
#include "page_layout/UnevenLight.h"

namespace orv {
namespace {

// Integer luminance weights (ITU-R BT.601), scaled by 1024.
constexpr std::uint32_t kRedWeight = 306;
constexpr std::uint32_t kGreenWeight = 601;
constexpr std::uint32_t kBlueWeight = 117;

PixPtr Checked(Pix* pix, const char* where) {
    if (pix == nullptr) {
        RaiseEngineError(IDRS::kErrorEngineFailure, where, __LINE__);
    }
    return PixPtr(pix);
}

// Luminance of the colour or grey pixel at `source`; weights sum to 1024, so at most 255.
std::uint32_t LuminanceAt(const unsigned char* source, unsigned int bytesPerPixel) {
    if (bytesPerPixel == 1) {
        return source[0];
    }
    return (kRedWeight * source[0] + kGreenWeight * source[1] + kBlueWeight * source[2] + 512) >>
           10;
}

// One grey pixel per engine pixel; `bitonal` tells whether every one is black or white.
PixPtr FullGrey(const IDRS::ImageView& image, bool& bitonal) {
    PixPtr grey = Checked(
        pixCreateNoInit(static_cast<l_int32>(image.width), static_cast<l_int32>(image.height), 8),
        "MakeGreyPage");
    l_uint32* const data = pixGetData(grey.get());
    const l_int32 wordsPerLine = pixGetWpl(grey.get());
    for (unsigned int y = 0; y < image.height; ++y) {
        const unsigned char* source = image.pixels + std::size_t{y} * image.stride;
        l_uint32* const line = data + std::size_t{y} * static_cast<std::size_t>(wordsPerLine);
        std::uint32_t inBetween = 0;  // non-zero once a pixel is neither black nor white
        if (image.bytesPerPixel == 1) {
            for (unsigned int x = 0; x < image.width; ++x) {
                SET_DATA_BYTE(line, x, source[x]);
                inBetween |= static_cast<std::uint32_t>(source[x] != 0 && source[x] != 255);
            }
        } else {
            for (unsigned int x = 0; x < image.width; ++x, source += 3) {
                const std::uint32_t luminance = LuminanceAt(source, 3);
                SET_DATA_BYTE(line, x, luminance);
                inBetween |= static_cast<std::uint32_t>(luminance != 0 && luminance != 255);
            }
        }
        bitonal = bitonal && inBetween == 0;
    }
    return grey;
}

// One grey pixel per 2 x 2 engine pixels, the rounded mean of their luminance (area averaging
// keeps thin strokes). Built straight from the engine image, without a full-size grey copy in
// between; a last odd column or row gets pixels of its own, so a side of 1 pixel stays 1.
PixPtr HalvedGrey(const IDRS::ImageView& image) {
    const unsigned int width = (image.width + 1) / 2;
    const unsigned int height = (image.height + 1) / 2;
    PixPtr grey =
        Checked(pixCreateNoInit(static_cast<l_int32>(width), static_cast<l_int32>(height), 8),
                "MakeGreyPage");
    l_uint32* const data = pixGetData(grey.get());
    const l_int32 wordsPerLine = pixGetWpl(grey.get());
    const std::size_t pixelBytes = image.bytesPerPixel;
    for (unsigned int y = 0; y < height; ++y) {
        const unsigned char* const upper = image.pixels + std::size_t{2 * y} * image.stride;
        const bool twoRows = 2 * y + 1 < image.height;
        l_uint32* const line = data + std::size_t{y} * static_cast<std::size_t>(wordsPerLine);
        for (unsigned int x = 0; x < width; ++x) {
            const unsigned char* const first = upper + std::size_t{2 * x} * pixelBytes;
            const bool twoColumns = 2 * x + 1 < image.width;
            std::uint32_t sum = LuminanceAt(first, image.bytesPerPixel);
            std::uint32_t count = 1;
            if (twoColumns) {
                sum += LuminanceAt(first + pixelBytes, image.bytesPerPixel);
                ++count;
            }
            if (twoRows) {
                sum += LuminanceAt(first + image.stride, image.bytesPerPixel);
                ++count;
                if (twoColumns) {
                    sum += LuminanceAt(first + image.stride + pixelBytes, image.bytesPerPixel);
                    ++count;
                }
            }
            SET_DATA_BYTE(line, x, (sum + count / 2) / count);
        }
    }
    return grey;
}

}  // namespace

int PixWidth(const Pix* pix) {
    return pixGetWidth(const_cast<Pix*>(pix));
}
int PixHeight(const Pix* pix) {
    return pixGetHeight(const_cast<Pix*>(pix));
}

GreyPage MakeGreyPage(const IDRS::ImageView& image) {
    GreyPage page;
    if (image.width > kLongestTesseractSide || image.height > kLongestTesseractSide) {
        // Boxes are doubled back by the reader.
        page.pix = HalvedGrey(image);
        page.scale = 2;
        page.resolution = (image.resolution + 1) / 2;
    } else {
        bool bitonal = true;
        page.pix = FullGrey(image, bitonal);
        page.resolution = image.resolution;
        if (bitonal) {
            // Black (0) becomes foreground (1).
            page.pix = Checked(pixThresholdToBinary(page.pix.get(), 128), "MakeGreyPage");
        } else if (HasPaleColourInk(image)) {
            DarkenColourInk(image, image.resolution, page.pix.get());
        }
    }
    // The surround goes first: black around the sheet is no uneven light.
    WhitenDarkSurround(page.pix.get(), page.resolution);
    EvenOutLight(page);
    pixSetResolution(page.pix.get(), static_cast<l_int32>(page.resolution),
                     static_cast<l_int32>(page.resolution));
    return page;
}

void TurnClockwise(GreyPage& page, IDRS::PageOrientation degrees) {
    const l_int32 quarterTurns = static_cast<l_int32>(degrees / 90 % 4);
    if (quarterTurns == 0) {
        return;
    }
    page.pix = Checked(pixRotateOrth(page.pix.get(), quarterTurns), "TurnClockwise");
}

}  // namespace orv
