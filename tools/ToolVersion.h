#pragma once

// What every tool prints for --version: its name and the worker's version, which it belongs to.

#include <string>

#include "Common/Version.h"

namespace orv::tools {

/// "TOOL VERSION", the line of --version.
inline std::string VersionLine(const std::string& tool) {
    return tool + " " + kProductVersion;
}

/// The hint after a mistake on the command line, in place of the whole usage text.
inline std::string HelpHint(const std::string& tool) {
    return "try '" + tool + " --help'";
}

}  // namespace orv::tools
