#pragma once

// The dark surround of a scanned sheet. A receipt or a torn page scanned with the lid open lies
// on black: the scanner's bed shows around the paper. Tesseract's thresholder splits the page's
// grey levels in two over the whole image, and enough black around the paper pulls that split
// down towards it, so that faded print (thermal receipts) falls on the paper's side and is lost.
// Where the surround pulls the split clearly, it is painted the paper's white before reading.

struct Pix;

namespace orv {

/// Paints white the dark regions of the 8-bit grey `page` that reach its edge (the surround of
/// the sheet, with a fringe of `resolution` / 100 pixels) when leaving them out moves the page's
/// threshold between ink and paper (Otsu's) by at least kSurroundPull grey levels; otherwise
/// leaves the page as it is. Returns whether it painted. 1-bit pages are left alone.
bool WhitenDarkSurround(Pix* page, unsigned int resolution);

/// Grey levels the threshold must move before the surround is painted: less is within what the
/// ink and paper of the sheet itself decide.
constexpr int kSurroundPull = 16;

}  // namespace orv
