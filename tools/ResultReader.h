#pragma once

// Reading a result document that the worker wrote (JSON or XML) back into the result model, for
// the tools that show or convert results.

#include <string>

#include "ocr_result/OCRResult.h"

namespace orv::tools {

/// Parses a result document; the format is told by its first character ("{" JSON, "<" XML).
/// Numbers written as integers or reals are both read; a non-finite number (JSON null, XML nan
/// or inf) reads as NaN. Words the writer kept without text read with empty text and font size
/// 0. Nesting of any depth is refused without exhausting the stack: JSON is parsed iteratively,
/// and XML elements nested more than 64 deep are refused before parsing, as are "<!" and "<?"
/// beyond a leading declaration. Throws std::runtime_error with one message when the text is not
/// such a document.
OCRPage ParseResult(const std::string& text);

/// Reads the whole file at `path` into `text`: a regular file of at most 1 GiB (a pipe or a
/// device is refused before it could block or never end). On failure returns false with the
/// reason in `error`.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error);

/// Reads and parses the file at `path`; errors name the file.
OCRPage ReadResultFile(const std::string& path);

}  // namespace orv::tools
