#pragma once

#include "Common/OrvTypes.h"

#include <cstddef>
#include <string>

// Strict UTF-8 <-> UTF-16 transcoding. UTF-16 is held in native byte order. Malformed input
// raises orv::Uni::UnicodeException.
namespace orv {
namespace Uni {

/// Writes the 2- to 4-byte UTF-8 form of `cp` if it fits `out_capacity`; `written` is the byte
/// count, or 0 when it does not fit. Code points below 0x80 are the caller's business.
void CodePoint_to_UTF8_Multi(UInt32 cp, byte* out, size_t out_capacity, size_t& written);

/// Decodes one multi-byte UTF-8 sequence whose lead byte is at `in`; `consumed` is 2 to 4, or 0
/// when the sequence is longer than `available`.
void CodePoint_from_UTF8_Multi(const byte* in, size_t available, UInt32& cp, size_t& consumed);

/// Splits a code point from 0x10000 up into its high and low surrogate.
void CodePoint_to_UTF16Nat_Surrogate(UInt32 cp, UInt16& high, UInt16& low);

/// Combines the surrogate pair at `in`; `consumed` is 2, or 0 when only one unit is available.
void CodePoint_from_UTF16Nat_Surrogate(const UInt16* in, size_t available, UInt32& cp,
                                       size_t& consumed);

/// Converts as much UTF-16 as fits into `out` without splitting a code point.
void ConvertUTF16ToUTF8(const UInt16* in, size_t in_count, byte* out, size_t out_capacity,
                        size_t& consumed, size_t& written);

/// Converts as much UTF-8 as fits into `out` without splitting a code point.
void ConvertUTF8ToUTF16(const byte* in, size_t in_count, UInt16* out, size_t out_capacity,
                        size_t& consumed, size_t& written);

/// True when the bytes are strictly well-formed UTF-8: shortest forms only, no surrogates,
/// nothing above U+10FFFF.
bool IsStrictUTF8(const byte* in, size_t count);

/// Whole UTF-16 text to UTF-8; a truncated pair at the end raises.
void FromUTF16Native(const UInt16* in, size_t count, std::string& out);

/// Whole UTF-8 text to UTF-16, the units stored as bytes in native order (2 bytes per unit).
void ToUTF16Native(const byte* in, size_t count, std::string& out);

}  // namespace Uni
}  // namespace orv
