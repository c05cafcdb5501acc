#pragma once

#include "Common/UStringImpl.h"

namespace orv {

/// The job file's path from the command-line argument's bytes.
UString JobPathFromArgument(const char* argument);

}  // namespace orv
