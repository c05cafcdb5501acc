#include "idrs/Idrs.h"

namespace IDRS {
namespace detail {
// Carries nothing yet: the recognizer is process-wide. Kept as an object so that calls taking
// the base object can refuse an empty handle as the engine does.
class IdrsObj final : public CObj {};
}  // namespace detail

CIDRS CIDRS::Create() {
    EnterOperation("CIDRS::Create");
    return CIDRS(new detail::IdrsObj());
}

}  // namespace IDRS
