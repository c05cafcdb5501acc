#pragma once

// Font size of recognised words, measured from their ink. Tesseract's own font attributes are
// estimated per text row and are often far off, and its symbol boxes from the line recognizer are
// too loose to measure, so the size comes from the height of the word's ink and what its letters
// say about that height: "men" spans the x-height, "Bolt" cap to baseline, "gap" x-height plus
// descender.

#include <optional>
#include <string_view>

namespace orv {

/// The font's size (em height) in pixels for a word whose ink is `inkHeight` pixels tall; nothing
/// when a character's extent is not known (symbols, unknown scripts) or the text is not UTF-8.
std::optional<double> EstimateEmPixels(std::string_view utf8Text, int inkHeight);

/// The em height of a line of `inkHeight` pixels whose words told nothing.
double LineEmPixels(int inkHeight);

/// `emPixels` at `resolution` dots per inch in tenths of a point, at least 1.
int TenthsOfPoint(double emPixels, unsigned int resolution);

}  // namespace orv
