#pragma once

#include "Common/UStringImpl.h"

namespace orv {

/// The job file's path from the command-line argument's bytes: UTF-8 (on Windows the wide
/// command line converted, see Common/WideArguments.h); bytes that are not UTF-8 are read as
/// Windows-1252, so that such a path still gets a clear "cannot open" report naming it.
UString JobPathFromArgument(const char* argument);

}  // namespace orv
