#pragma once

// The page as Tesseract reads it: one luminance copy of the engine image, turned upright and, when
// a side is too long for Tesseract, halved. A page of pure black and white is handed over as a
// 1-bit image: the same pixels at an eighth of the memory, read by Tesseract as it reads scanned
// 1-bit files. Light-coloured ink that luminance would hide is darkened (ColourInk.h); a
// scanner's black around the sheet that would pull the threshold is painted white
// (DarkSurround.h); a page lit unevenly is evened out (UnevenLight.h).

#include <memory>

#include "idrs/IdrsValues.h"
#include "idrs/Recognizer.h"
#include "page_layout/LeptonicaHandles.h"

namespace orv {

/// Longest side Tesseract accepts (its coordinates are 16-bit).
constexpr unsigned int kLongestTesseractSide = 32767;

/// A page ready for Tesseract (8-bit grey, or 1-bit when bitonal), with the factor its pixels
/// were shrunk by.
struct GreyPage {
    PixPtr pix;
    int scale = 1;  ///< one page pixel stands for scale x scale pixels of the engine image
    unsigned int resolution = 0;  ///< dots per inch of the page as it is now
    /// Dots per inch the layout is analysed at when the stated ones are implausible (0: as
    /// stated); font sizes still follow `resolution`.
    unsigned int layoutResolution = 0;

    unsigned int AnalysisResolution() const {
        return layoutResolution != 0 ? layoutResolution : resolution;
    }
};

/// Luminance copy of `image` (grey views are copied as they are), with pale colour ink darkened,
/// 1-bit when every pixel is black or white, its light evened out where it is uneven; halved (to
/// 8-bit grey) when a side is longer than kLongestTesseractSide. `image` must hold valid geometry
/// (checked by the caller). Throws an engine failure when memory runs out.
GreyPage MakeGreyPage(const IDRS::ImageView& image);

/// Turns `page` clockwise by `degrees` (0, 90, 180 or 270), replacing its pixels.
void TurnClockwise(GreyPage& page, IDRS::PageOrientation degrees);

/// Width of `pix` in pixels.
int PixWidth(const Pix* pix);
/// Height of `pix` in pixels.
int PixHeight(const Pix* pix);

}  // namespace orv
