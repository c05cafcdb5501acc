#pragma once

// ALTO v4: a document's results as Page, PrintSpace, TextBlock, TextLine, String and SP elements
// with their positions in pixels.

#include <string>

#include "tools/ConvertedDocument.h"

namespace orv::tools {

/// The ALTO document of every page: a Page per page (with an empty PrintSpace for a page not
/// read), a TextBlock per paragraph or table cell with the document's language, TextLines and
/// Strings in the results' order with HPOS, VPOS, WIDTH and HEIGHT in pixels, and an SP between
/// the words of a line. A block of turned text states its ROTATION.
std::string AltoDocument(const ConvertedDocument& document);

}  // namespace orv::tools
