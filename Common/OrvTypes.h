#pragma once

#include <cstddef>
#include <cstdint>

namespace orv {

/// Fixed-width integers of the system's own signatures.
using UInt16 = std::uint16_t;
using UInt32 = std::uint32_t;
using Int32 = std::int32_t;
/// One raw byte of an encoded text or a file.
using byte = unsigned char;

}  // namespace orv
