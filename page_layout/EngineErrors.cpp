/*
 * Turns an engine error code and where it arose into a thrown IDRS::CIDRSException.
 */
#include "page_layout/EngineErrors.h"

#include "idrs/IdrsException.h"

namespace orv {

void RaiseEngineError(IDRS::ErrorCode code, const char* where, unsigned int line) {
    throw IDRS::CIDRSException(where, line, code);
}

}  // namespace orv
