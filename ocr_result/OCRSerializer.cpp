/*
 * Takes over the page copy and prints the empty-page warning at construction when it holds no
 * paragraphs.
 */
#include "ocr_result/OCRSerializer.h"

#include <utility>

namespace orv {

OCRSerializer::OCRSerializer(OCRPage pageCopy, bool asReals, std::ostream& console)
    : page(std::move(pageCopy)), emitFloat(asReals) {
    if (page.paragraphs.empty()) {
        console << kEmptyPageWarning << '\n' << std::flush;
    }
}

}  // namespace orv
