#pragma once

// Where the worker finds its Tesseract language models. One rule on every platform, so that a
// folder install (Windows) and a system install (Debian) work alike:
//   1. the folder `tessdata` beside the worker's executable, when it exists;
//   2. else the folder named by the environment variable TESSDATA_PREFIX, when it is set and not
//      empty;
//   3. else the folder compiled into the build (none in the Windows build, whose models travel
//      beside the executable).

#include <optional>
#include <string>

namespace orv {

/// The model folder the rule chose, and the places it looked at, for the report when the models
/// are missing.
struct ModelLocation {
    std::string folder;  ///< UTF-8; empty when no rule gave a folder
    /// The places looked at in order, up to the one taken, e.g. `no folder "C:\ocr\tessdata"
    /// beside the worker; named by TESSDATA_PREFIX`.
    std::string searched;
};

/// The model location by the rule above, from the executable's folder (empty when unknown), the
/// value of TESSDATA_PREFIX (nothing when unset) and the compiled-in folder (empty: none). Paths
/// are UTF-8.
ModelLocation ChooseModelLocation(const std::string& executableFolder,
                                  const std::optional<std::string>& tessdataPrefix,
                                  const std::string& builtIn);

/// The folder of this process's executable as UTF-8, or empty when the system cannot say.
std::string ExecutableFolder();

/// The value of an environment variable as UTF-8 (on Windows read from the wide environment,
/// so that any folder name survives); nothing when it is unset.
std::optional<std::string> EnvironmentValue(const char* name);

/// The model location of this process by the rule above.
ModelLocation FindModelLocation(const std::string& builtIn);

}  // namespace orv
