#include "ocr_result/OCRSerializer.h"

#include <iostream>
#include <utility>

namespace orv {

OCRSerializer::OCRSerializer(OCRPage page, bool emitFloat)
    : page(std::move(page)), emitFloat(emitFloat) {
    if (this->page.paragraphs.empty()) {
        std::cout << kEmptyPageWarning << '\n' << std::flush;
    }
}

}  // namespace orv
