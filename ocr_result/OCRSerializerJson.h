#pragma once

#include <string>

#include "ocr_result/OCRSerializer.h"

namespace orv {

class JsonDocumentWriter;

/// Writes the page as the JSON result document.
class OCRSerializerJson : public OCRSerializer {
  public:
    /// Takes the page, the number form and the console; see OCRSerializer.
    OCRSerializerJson(OCRPage pageCopy, bool asReals, std::ostream& console);

    /// Builds the JSON document; words without text or font size are left out.
    std::string Serialize() const override;

  private:
    void WriteNumber(JsonDocumentWriter& writer, double value) const;
    void WriteLine(JsonDocumentWriter& writer, const OCRLine& line) const;
    void WriteWord(JsonDocumentWriter& writer, const OCRWord& word) const;
};

}  // namespace orv
