#pragma once

#include <ostream>
#include <string>

#include "ocr_result/OCRResult.h"

namespace orv {

/// Common base of the result writers: holds its own copy of the page and the number form.
class OCRSerializer {
  public:
    /// Keeps the page; writes the empty-page warning to `console` (the worker's standard output)
    /// when the page holds no paragraphs at all.
    OCRSerializer(OCRPage pageCopy, bool asReals, std::ostream& console);
    virtual ~OCRSerializer() = default;
    OCRSerializer(const OCRSerializer&) = delete;
    OCRSerializer& operator=(const OCRSerializer&) = delete;

    /// Builds the whole document.
    virtual std::string Serialize() const = 0;

    /// The warning line printed for a page without paragraphs.
    static constexpr const char* kEmptyPageWarning =
        "OCR results for page are empty. Possible reasons may include: image quality and/or "
        "complexity of document layout.";

  protected:
    /// Whether a word carries enough to be written: a text and a positive font size.
    static bool IsWritten(const OCRWord& word) { return word.fontSize > 0.0 && !word.text.empty(); }

    const OCRPage page;    ///< the serializer's own copy of the page
    const bool emitFloat;  ///< true: numbers as reals; false: as rounded integers
};

}  // namespace orv
