#pragma once

#include <string>

#include "ocr_result/OCRSerializer.h"

namespace orv {

/// Writes the page as the XML result document through TinyXML's tree and printer.
class OCRSerializerXml : public OCRSerializer {
  public:
    /// Takes the page, the number form and the console; see OCRSerializer.
    OCRSerializerXml(OCRPage pageCopy, bool asReals, std::ostream& console);

    /// Builds the XML document; words without text or font size become empty "Word" elements.
    std::string Serialize() const override;

  private:
    /// One number in the chosen form: "%f" for reals, the rounded integer otherwise.
    std::string FormatCoordinate(double value) const;
};

}  // namespace orv
