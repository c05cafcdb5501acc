#pragma once

// Ink that a luminance copy hides. A yellow heading on white paper is almost as light as the
// paper in grey, though its blue channel is as dark as black print; Tesseract's thresholder would
// lose it. Where some colour channel is clearly darker than the paper around it, the grey page
// takes that channel's contrast.

#include <leptonica/allheaders.h>

#include "idrs/Recognizer.h"

namespace orv {

/// Whether the colour `image` (3 bytes per pixel) holds light-coloured ink that its luminance
/// hides: enough pixels that are light in grey while one of their channels is dark. Looks at one
/// pixel in sixteen; grey and neutral pages answer false.
bool HasPaleColourInk(const IDRS::ImageView& image);

/// Darkens each pixel of `grey` (the 8-bit luminance copy of `image`, the same size) to
/// 255 minus the largest amount any colour channel lies below the paper around it (that channel
/// with strokes thinner than a tenth of an inch at `resolution` closed over). Never lightens a
/// pixel: white print on a dark band stays as luminance has it. Throws an engine failure when
/// memory runs out.
void DarkenColourInk(const IDRS::ImageView& image, unsigned int resolution, Pix* grey);

}  // namespace orv
