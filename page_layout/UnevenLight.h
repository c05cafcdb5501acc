#pragma once

// Uneven light. Tesseract thresholds a page at one grey level; on a phone photo of a printed page
// or a receipt half in shadow, the paper on the dark side is darker than the ink on the bright
// side, and whole lines vanish into black or white. Where the paper's own brightness varies that
// much, and gradually, across the page, the page is evened out first: each part divided by the
// brightness of the paper around it, so that one threshold fits everywhere. Evenly lit pages are
// left as they are.

#include "page_layout/GreyPage.h"

struct Pix;

namespace orv {

/// Whether the light on `grey` (8-bit) is uneven: the paper's brightness varies widely (the darker
/// tenth of it under 0.7 of the brighter tenth) and gradually, as light and shadow do, not in
/// steps, as coloured bands, pictures and dark surroundings make it. False for other depths and
/// pages too small to tell.
bool HasUnevenLight(const Pix* grey);

/// Evens out the light of `page` when it is uneven (HasUnevenLight); leaves it as it is
/// otherwise. Throws an engine failure when memory runs out.
void EvenOutLight(GreyPage& page);

}  // namespace orv
