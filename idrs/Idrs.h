#pragma once

// The engine's base object, which every later Create of an engine object takes.

#include "idrs/IdrsObject.h"

namespace IDRS {

namespace detail {
class IdrsObj;
}

/// Handle to the engine base object.
class CIDRS : public TObjHandle<detail::IdrsObj> {
  public:
    using TObjHandle::TObjHandle;

    /// A new base object.
    static CIDRS Create();
};

}  // namespace IDRS
