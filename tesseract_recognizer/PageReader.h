#pragma once

// Turns Tesseract's layout and recognition results into the engine's page content: zones,
// paragraph groups, paragraphs or table cells, lines, words and one text element per symbol.

#include <tesseract/publictypes.h>

#include <vector>

#include "idrs/Recognizer.h"

struct Pix;

namespace tesseract {
class PageIterator;
class ResultIterator;
}  // namespace tesseract

namespace orv {

/// How the pixels Tesseract read relate to the engine's upright page.
struct PageFrame {
    int scale = 1;                ///< every Tesseract coordinate is multiplied by this
    unsigned int resolution = 0;  ///< dots per inch of the pixels Tesseract read
    /// Tesseract's 1-bit image of the page; word boxes are fitted to its ink (null: not fitted).
    const Pix* binary = nullptr;
    /// Where Tesseract's pixel (0, 0) lies on `binary` and the page (a block read on its own).
    int left = 0;
    int top = 0;
};

/// The engine's zone type for a Tesseract block type.
IDRS::ZoneType ZoneTypeOf(tesseract::PolyBlockType type);

/// Walks the page from `iterator`'s position to its end. `text` is the same iterator when the
/// page was recognised (words then get their symbols, font sizes and confidences), null after
/// layout analysis alone.
IDRS::PageContentData ReadPageContent(tesseract::PageIterator& iterator,
                                      const tesseract::ResultIterator* text,
                                      const PageFrame& frame);

}  // namespace orv
