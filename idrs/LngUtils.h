#pragma once

// Questions about recognition languages.

#include "idrs/IdrsArrays.h"
#include "idrs/IdrsValues.h"

namespace IDRS {

/// Language utilities; all members are static.
class CLngUtils {
  public:
    CLngUtils() = delete;

    /// Non-zero when the engine can recognise the listed languages together.
    static IDRS_BOOL TestCompatibility(const TObjPtrArray<Language>& languages);
};

}  // namespace IDRS
