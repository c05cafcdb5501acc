#pragma once

// Where the worker finds its Tesseract language models. One rule on every platform, so that a
// folder install (Windows) and a system install (Debian) work alike:
//   1. the folder `tessdata` beside the worker's executable, when it exists;
//   2. else the folder named by the environment variable TESSDATA_PREFIX, when it is set and not
//      empty;
//   3. else the folder compiled into the build.

#include <string>

namespace orv {

/// The model folder by the rule above, from the executable's folder (empty when unknown), the
/// value of TESSDATA_PREFIX (null when unset) and the compiled-in folder. Paths are UTF-8.
std::string ChooseModelFolder(const std::string& executableFolder, const char* tessdataPrefix,
                              const std::string& builtIn);

/// The folder of this process's executable as UTF-8, or empty when the system cannot say.
std::string ExecutableFolder();

/// The model folder of this process by the rule above.
std::string ModelFolder(const std::string& builtIn);

}  // namespace orv
