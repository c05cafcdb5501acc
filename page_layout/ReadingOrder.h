#pragma once

// The reading order of a page's zones: down each column, columns from left to right, and a zone
// that spans several columns (a heading, a table across the page) between what stands above it
// and what stands below it. Tesseract's order stands wherever the geometry leaves a choice.

#include "idrs/Recognizer.h"

namespace orv {

/// Puts the zones of `content` in reading order: a zone comes before another that it overlaps
/// across the page and that lies lower, and before one that lies wholly to its right unless a
/// zone between the two, lower than the one and higher than the other, spans across both; any
/// other two keep their order. A zone without a box follows the zone it followed.
void OrderZones(IDRS::PageContentData& content);

}  // namespace orv
