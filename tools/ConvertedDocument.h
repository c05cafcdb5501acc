#pragma once

// A document's results made ready for conversion: each page's result read, checked and placed
// on the page's bitmap.

#include <optional>
#include <string>
#include <vector>

#include "tools/ResultOverlay.h"
#include "tools/SourceDocument.h"

namespace orv::tools {

/// The source document and the text of each of its pages.
struct ConvertedDocument {
    SourceDocument source;
    std::vector<std::optional<LocatedPage>> texts;  ///< per page; empty for a page not read
    std::string languageTag;                        ///< BCP 47, for hOCR and ALTO
};

/// Opens `input` (see OpenSourceDocument) and reads one result per page; `noResult` as a path
/// stands for a page that was not read. Throws std::runtime_error with one message naming the
/// file at fault when the counts differ, a result cannot be read, holds a line or word whose
/// position is not a number or whose text is not UTF-8, or has a box beyond its page (the sign
/// of a result of another page or of another convention).
ConvertedDocument ReadConvertedDocument(const std::vector<std::string>& results,
                                        const std::string& noResult, const std::string& input,
                                        std::optional<int> dpi,
                                        const CoordinateConvention& convention);

/// Whether any line of the paragraph holds a word; hOCR and ALTO leave out those that do not.
bool HoldsWords(const LocatedParagraph& paragraph);

/// A box in whole pixels: left and top inclusive, right and bottom exclusive.
struct WholePixelBox {
    long left, top, right, bottom;
};

/// The box rounded to whole pixels and kept on the page.
WholePixelBox WholePixels(const PixelBox& box, const SourcePage& page);

}  // namespace orv::tools
