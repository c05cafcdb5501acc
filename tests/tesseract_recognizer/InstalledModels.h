#pragma once

// The folder of the installed language models the recognizer tests read with.

#include <cstdlib>
#include <string>

namespace orv::test {

/// TESSDATA_PREFIX when the test run names a folder there (the Windows test run does, as that
/// build has no folder of its own), else the build's default folder.
inline std::string InstalledModels() {
    const char* prefix = std::getenv("TESSDATA_PREFIX");
    return prefix != nullptr && *prefix != '\0' ? std::string(prefix)
                                                : std::string(ORV_TESSDATA_DIR);
}

}  // namespace orv::test
