#pragma once

#include "Common/UStringImpl.h"

#include <string>
#include <vector>

namespace orv {

/// Reads the whole regular file at `path` into `bytes` (resized to the file's length).
/// Throws std::runtime_error "Cannot open input file ..." or "Cannot read input file ...".
void ReadFileBytes(const UString& path, std::vector<unsigned char>& bytes);

/// Creates or truncates the file at `path` and writes `text` to it byte for byte.
/// Throws std::runtime_error "Cannot open output file ..." or "Cannot write output file ...".
void WriteFileBytes(const UString& path, const std::string& text);

}  // namespace orv
