#pragma once

// Paths and file contents as the job tests compare them.

#include "Common/UStringImpl.h"

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace orv::test {

/// The UTF-16 path of a UTF-8 path.
inline UString PathOf(const std::string& utf8) {
    return UString(utf8.data(), utf8.size());
}

/// Whole content of a file, or "<missing>".
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    if (!in) {
        return "<missing>";
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace orv::test
