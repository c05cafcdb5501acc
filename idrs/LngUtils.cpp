/*
 * Asks the installed recognizer whether a list of languages can be recognised together, and turns
 * its answer into the SDK's 1 or 0.
 */
#include "idrs/LngUtils.h"

#include "idrs/IdrsSetup.h"

namespace IDRS {

IDRS_BOOL CLngUtils::TestCompatibility(const TObjPtrArray<Language>& languages) {
    static constexpr const char* kOperation = "CLngUtils::TestCompatibility";
    EnterOperation(kOperation);
    const auto& values = languages.Values(kOperation);
    return CIDRSSetup::GetRecognizer()->TestCompatibility(values) ? 1 : 0;
}

}  // namespace IDRS
