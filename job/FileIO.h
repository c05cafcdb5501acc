#pragma once

#include "Common/UStringImpl.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

/// Reads the whole regular file at `path` into `bytes` (resized to the file's length).
/// Throws std::runtime_error "Cannot open input file ..." or "Cannot read input file ...".
void ReadFileBytes(const UString& path, std::vector<unsigned char>& bytes);

/// The length of the regular file at `path` when it can be opened for reading as
/// ReadFileBytes opens it; nothing otherwise.
std::optional<std::uint64_t> ReadableFileLength(const UString& path);

/// Replaces the file at `path` (or the one a symbolic link there points to) with `text` byte for
/// byte, in one step: on failure an earlier file is left exactly as it was.
/// Throws std::runtime_error "Cannot open output file ..." or "Cannot write output file ...".
void WriteFileBytes(const UString& path, const std::string& text);

}  // namespace orv
