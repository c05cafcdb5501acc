#pragma once

// hOCR 1.2: a document's results as XHTML, pages, content areas, paragraphs, lines and words
// with their boxes in page pixels.

#include <string>

#include "tools/ConvertedDocument.h"

namespace orv::tools {

/// The hOCR document of every page: an ocr_page per page (empty for a page not read), an
/// ocr_carea holding one ocr_par per paragraph or table cell, ocr_line and ocrx_word elements in
/// the results' order, each with its bbox; a line of turned text states its textangle.
std::string HocrDocument(const ConvertedDocument& document);

}  // namespace orv::tools
