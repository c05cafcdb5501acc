/*
 * Turns an EngineError into the IDRS::CIDRSException that the SDK's callers receive.
 */
#include "tesseract_recognizer/EngineErrors.h"

#include "idrs/IdrsException.h"

namespace orv {

void RaiseEngineError(EngineError error, const char* where, unsigned int line) {
    throw IDRS::CIDRSException(where, line, static_cast<unsigned long>(error));
}

}  // namespace orv
