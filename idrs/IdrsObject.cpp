#include "idrs/IdrsObject.h"

#include "idrs/IdrsArrays.h"
#include "idrs/IdrsException.h"
#include "idrs/IdrsSetup.h"

namespace IDRS {

void EnterOperation(const char* operation) {
    // Held for the call: a recognizer that reinstalls another must not vanish under itself.
    const auto recognizer = CIDRSSetup::GetRecognizer();
    recognizer->BeforeCall(operation);
}

void EnterOperation(const char* operation, bool handleIsNull) {
    EnterOperation(operation);
    if (handleIsNull) {
        ThrowNullObject(operation);
    }
}

void ThrowNullObject(const char* operation) {
    throw CIDRSException(operation, 0, kErrorObjectIsNull);
}

namespace detail {
void ThrowBadIndex(const char* operation) {
    throw CIDRSException(operation, 0, kErrorBadIndex);
}
}  // namespace detail

}  // namespace IDRS
