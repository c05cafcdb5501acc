/*
 * Builds the nine-line what() text a diagnostic exception is expected to have. It fills in the
 * build's product version, platform name and architecture name, so tests can compare whole
 * messages without writing out the parts that depend on the build.
 */
#pragma once

// Expected what() text of a diagnostic exception raised on this build.

#include "Common/Exception.h"
#include "Common/Version.h"

#include <string>

namespace orv::test {

inline std::string DiagnosticText(const std::string& message, const std::string& condition,
                                  const std::string& file, const std::string& function,
                                  const std::string& line) {
    return "Exception: \n\t Message: " + message + "\n\t Conditional expression: " + condition +
           "\n\t Version      : " + kProductVersion +
           "\n\t Platform     : " + Common::GetPlatformName() +
           "\n\t Architecture : " + Common::GetArchitectureName() + "\n\t Filename     : " + file +
           "\n\t Function     : " + function + "\n\t Linenumber   : " + line + "\n";
}

}  // namespace orv::test
