#pragma once

// The plain text of a recognised page, in the order the result holds it.

#include <string>

#include "ocr_result/OCRResult.h"

namespace orv::tools {

/// One line of text per result line, a blank line between paragraphs. The cells of a table row
/// (paragraphs side by side whose first lines stand on one height, on an upright page) are one
/// line, a tab between cells and a space between the lines of a cell; rows follow each other
/// without a blank line. A line's words are joined by one blank, or by none where their script is
/// written so: between Han, kana and CJK punctuation, between them and ",.;:!?", and between two
/// pieces of Hangul whose boxes lie closer than a space (Korean puts spaces between words only).
/// Words without text and lines without any word text are left out, and so are paragraphs left with
/// no line. Every line ends with
/// "\n"; an empty page gives an empty text.
std::string PageText(const OCRPage& page);

}  // namespace orv::tools
