#pragma once

// Writing a tool's output file as the worker writes its result: whole or not at all.

#include <string>

namespace orv::tools {

/// Refuses, before any work is done, an output path that names a folder, a device such as
/// /dev/null, a pipe or a socket (or where a symbolic link there leads): only a file is replaced.
/// Throws std::runtime_error "cannot write "PATH": REASON".
void CheckOutputFile(const std::string& path);

/// Writes `bytes` into a file beside `path`, flushed, then moved over it in one step, so a run
/// that fails never leaves a partial file under the name asked for; a symbolic link keeps
/// pointing at the new file. Throws std::runtime_error "cannot write "PATH": REASON".
void ReplaceFile(const std::string& path, const std::string& bytes);

}  // namespace orv::tools
