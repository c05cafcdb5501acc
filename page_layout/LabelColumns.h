#pragma once

// Labels with their values set far across the row (a receipt's items and amounts, a form's
// fields) that Tesseract's layout takes for two columns: each value goes back onto its label's
// line, so that every row reads as printed. Two columns of running text stay apart: their lines
// fill the column, and the gutter between them is narrow beside them.

#include "idrs/Recognizer.h"

namespace orv {

/// Moves each line of a text zone into the nearest line, among the text zones beside it at its
/// left, that stands on its row, when every line of the zone has such a partner of its own, there
/// are at least two, and the white gap between partners is at least as wide as the partners
/// (medians), and no line of the zone names a field of its own (a word ending in a colon: "Rating:
/// Neutral"). Zones are taken from left to right; those left without lines go.
void JoinLabelsAndValues(IDRS::PageContentData& content);

}  // namespace orv
