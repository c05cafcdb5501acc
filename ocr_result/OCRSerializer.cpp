#include "ocr_result/OCRSerializer.h"

#include <utility>

namespace orv {

OCRSerializer::OCRSerializer(OCRPage page, bool emitFloat, std::ostream& console)
    : page(std::move(page)), emitFloat(emitFloat) {
    if (this->page.paragraphs.empty()) {
        console << kEmptyPageWarning << '\n' << std::flush;
    }
}

}  // namespace orv
