/*
 * Converts between UTF-8, native-order UTF-16 and code points, raising UnicodeException with fixed
 * line values for malformed input. The per-code-point encoders and decoders report zero written or
 * consumed when output room or input is short, instead of raising. The ConvertUTF* loops use that
 * zero to stop and return how far they got. ToUTF16Native and FromUTF16Native repeat those loops
 * through fixed stack buffers and raise when a round makes no progress. IsStrictUTF8 applies
 * similar rules but returns false instead of raising.
 */
#include "Common/UnicodeUtils.h"

#include "Common/Exception.h"

#include <cstring>

namespace orv {
namespace Uni {

namespace {

// Line numbers that diagnostic texts show for each failure; hosts match on them, so they stay
// fixed whatever happens to the layout of this file.
constexpr UInt32 kLineToUTF8OutOfRange = 1409;
constexpr UInt32 kLineToUTF8Surrogate = 1410;
constexpr UInt32 kLineFromUTF8Length = 1491;
constexpr UInt32 kLineFromUTF8Data = 1502;
constexpr UInt32 kLineFromUTF8Surrogate = 1518;
constexpr UInt32 kLineFromUTF8OutOfRange = 1523;
constexpr UInt32 kLineToSurrogateOutOfRange = 1600;
constexpr UInt32 kLineFromSurrogateLeadingLow = 1655;
constexpr UInt32 kLineFromSurrogateMissingLow = 1657;
constexpr UInt32 kLineFromUTF16Incomplete = 1272;
constexpr UInt32 kLineToUTF16Incomplete = 1167;

constexpr UInt32 kMaxCodePoint = 0x10FFFF;

// 16384 bytes and 8192 units are each 16 KiB of stack per conversion round.
constexpr size_t kUTF8BufferBytes = 16384;
constexpr size_t kUTF16BufferUnits = 8192;

// Every failure here is a UnicodeException carrying extra value 0 and this file's path.
[[noreturn]] void Raise(const char* condition, UInt32 line, const char* function,
                        const char* message) {
    throw UnicodeException(condition, line, __FILE__, function, message, 0);
}

bool IsSurrogate(UInt32 unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

}  // namespace

// The range and surrogate checks run before the capacity check, so bad input raises even when
// there is no room.
void CodePoint_to_UTF8_Multi(UInt32 cp, byte* out, size_t out_capacity, size_t& written) {
    written = 0;
    if (!(cp <= kMaxCodePoint)) {
        Raise("cpIn <= 0x10FFFF", kLineToUTF8OutOfRange, "orv::Uni::CodePoint_to_UTF8_Multi",
              "UTF32 codepoint is out of range");
    }
    if (IsSurrogate(cp)) {
        Raise("!((0xD800 <= cpIn) && (cpIn <= 0xDFFF))", kLineToUTF8Surrogate,
              "orv::Uni::CodePoint_to_UTF8_Multi", "Bad UTF32 codepoint");
    }
    // Single bytes are normally written by the callers; handled here too so that no input
    // can produce an overlong form.
    const size_t count = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    // When there is not enough room, nothing is written and written stays 0; callers read that as
    // the point to stop.
    if (count > out_capacity) {
        return;
    }
    if (count == 1) {
        out[0] = static_cast<byte>(cp);
        written = 1;
        return;
    }
    // Continuation bytes are filled from the end, six bits each. For 0xE9, out[1] becomes 0xA9,
    // leaving 3.
    for (size_t i = count - 1; i > 0; --i) {
        out[i] = static_cast<byte>(0x80 | (cp & 0x3F));
        cp >>= 6;
    }
    // 0xFF shifted by 8-count and cut to a byte gives 0xC0, 0xE0 or 0xF0 for 2, 3 or 4 bytes; for
    // 0xE9, out[0] becomes 0xC3.
    const byte lead_marker = static_cast<byte>(0xFF << (8 - count));
    out[0] = static_cast<byte>(lead_marker | cp);
    written = count;
}

void CodePoint_from_UTF8_Multi(const byte* in, size_t available, UInt32& cp, size_t& consumed) {
    cp = 0;
    consumed = 0;
    if (available == 0) {
        return;
    }
    const byte lead = in[0];
    // Continuation bytes 0x80-0xBF, leads 0xF8-0xFF and ASCII all give 0 and raise. ASCII must
    // therefore be handled by the caller, as ConvertUTF8ToUTF16 does.
    const size_t bytes_needed = lead >= 0xC0 && lead <= 0xDF   ? 2
                                : lead >= 0xE0 && lead <= 0xEF ? 3
                                : lead >= 0xF0 && lead <= 0xF7 ? 4
                                                               : 0;
    if (bytes_needed == 0) {
        Raise("!((bytesNeeded < 2) || (bytesNeeded > 4))", kLineFromUTF8Length,
              "orv::Uni::CodePoint_from_UTF8_Multi", "Invalid UTF8 sequence length");
    }
    // A sequence cut off by the end of the input is not an error here; consumed stays 0.
    if (bytes_needed > available) {
        return;
    }
    // The lead's payload mask is 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For C3 A9 this gives
    // 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    UInt32 value = lead & (0x7F >> bytes_needed);
    for (size_t i = 1; i < bytes_needed; ++i) {
        if ((in[i] & 0xC0u) != 0x80u) {
            Raise("(utf8In[i] & UINT32_C(0xC0)) == UINT32_C(0x80)", kLineFromUTF8Data,
                  "orv::Uni::CodePoint_from_UTF8_Multi", "Invalid UTF8 data");
        }
        value = (value << 6) | (in[i] & 0x3Fu);
    }
    // Only the shortest form of a value is UTF-8. A longer one (C0 AF for "/") would let a
    // character slip past anyone who checks the bytes; it is a sequence of the wrong length.
    const UInt32 smallest = bytes_needed == 2 ? 0x80 : bytes_needed == 3 ? 0x800 : 0x10000;
    // Leads C0 and C1 always fail here, since two bytes starting with them hold at most 0x7F.
    if (value < smallest) {
        Raise("!((bytesNeeded < 2) || (bytesNeeded > 4))", kLineFromUTF8Length,
              "orv::Uni::CodePoint_from_UTF8_Multi", "Invalid UTF8 sequence length");
    }
    if (bytes_needed == 3 && IsSurrogate(value)) {
        Raise("!((0xD800 <= inUnit) && (inUnit <= 0xDFFF))", kLineFromUTF8Surrogate,
              "orv::Uni::CodePoint_from_UTF8_Multi", "Bad UTF8 code point");
    }
    // Leads F5-F7 pass the length table and are caught only by this range test.
    if (bytes_needed == 4 && !(value <= kMaxCodePoint)) {
        Raise("inUnit <= 0x10FFFF", kLineFromUTF8OutOfRange, "orv::Uni::CodePoint_from_UTF8_Multi",
              "UTF8 codepoint is out of range");
    }
    cp = value;
    consumed = bytes_needed;
}

void CodePoint_to_UTF16Nat_Surrogate(UInt32 cp, UInt16& high, UInt16& low) {
    if (!(cp <= kMaxCodePoint)) {
        Raise("cpIn <= 0x10FFFF", kLineToSurrogateOutOfRange,
              "orv::Uni::CodePoint_to_UTF16Nat_Surrogate", "UTF32 codepoint is out of range");
    }
    // Example: 0x1F600 gives offset 0xF600, high 0xD83D and low 0xDE00. The low ten bits of cp and
    // of the offset are equal, so cp can be masked directly.
    const UInt32 offset = cp - 0x10000;
    high = static_cast<UInt16>(0xD800 | (offset >> 10));
    low = static_cast<UInt16>(0xDC00 | (cp & 0x3FF));
}

void CodePoint_from_UTF16Nat_Surrogate(const UInt16* in, size_t available, UInt32& cp,
                                       size_t& consumed) {
    cp = 0;
    consumed = 0;
    if (available == 0) {
        return;
    }
    const UInt32 hi_unit = in[0];
    // A first unit in the low-surrogate range 0xDC00-0xDFFF is rejected here.
    if (!(hi_unit <= 0xDBFF)) {
        Raise("hiUnit <= 0xDBFF", kLineFromSurrogateLeadingLow,
              "orv::Uni::CodePoint_from_UTF16Nat_Surrogate", "Bad UTF16 - leading low surrogate");
    }
    // A high surrogate as the last available unit returns with consumed 0, leaving the decision to
    // the caller.
    if (available < 2) {
        return;
    }
    const UInt32 lo_unit = in[1];
    // A high surrogate without its low half is refused: combining it with whatever follows
    // would turn that character into a different one.
    if ((lo_unit < 0xDC00) || (0xDFFF < lo_unit)) {
        Raise("!((loUnit < 0xDC00) || (0xDFFF < loUnit))", kLineFromSurrogateMissingLow,
              "orv::Uni::CodePoint_from_UTF16Nat_Surrogate", "Bad UTF16 - missing low surrogate");
    }
    cp = (((hi_unit & 0x3FF) << 10) | (lo_unit & 0x3FF)) + 0x10000;
    consumed = 2;
}

void ConvertUTF16ToUTF8(const UInt16* in, size_t in_count, byte* out, size_t out_capacity,
                        size_t& consumed, size_t& written) {
    size_t i = 0;
    size_t o = 0;
    bool blocked = false;
    // Each pass makes three inner runs: ASCII copied directly, other non-surrogate units encoded
    // as 2 or 3 bytes, and surrogate pairs encoded as 4 bytes. blocked is set when an encoder has
    // no room or a pair is cut off. The call then ends, and consumed and written show where to
    // resume.
    while (!blocked && i < in_count && o < out_capacity) {
        while (i < in_count && o < out_capacity && in[i] <= 0x7F) {
            out[o++] = static_cast<byte>(in[i++]);
        }
        while (!blocked && i < in_count && in[i] > 0x7F && !IsSurrogate(in[i])) {
            size_t count = 0;
            CodePoint_to_UTF8_Multi(in[i], out + o, out_capacity - o, count);
            if (count == 0) {
                blocked = true;
            } else {
                ++i;
                o += count;
            }
        }
        while (!blocked && i < in_count && IsSurrogate(in[i])) {
            UInt32 cp = 0;
            size_t units = 0;
            CodePoint_from_UTF16Nat_Surrogate(in + i, in_count - i, cp, units);
            size_t count = 0;
            // For a cut-off pair nothing is encoded, so count stays 0 and the call blocks.
            if (units != 0) {
                CodePoint_to_UTF8_Multi(cp, out + o, out_capacity - o, count);
            }
            if (count == 0) {
                blocked = true;
            } else {
                i += units;
                o += count;
            }
        }
    }
    consumed = i;
    written = o;
}

void ConvertUTF8ToUTF16(const byte* in, size_t in_count, UInt16* out, size_t out_capacity,
                        size_t& consumed, size_t& written) {
    size_t i = 0;
    size_t o = 0;
    // Stops at a truncated trailing sequence or when the output cannot hold the next unit or pair.
    // Malformed bytes raise from the decoder.
    while (i < in_count && o < out_capacity) {
        if (in[i] <= 0x7F) {
            out[o++] = in[i++];
            continue;
        }
        UInt32 cp = 0;
        size_t count = 0;
        CodePoint_from_UTF8_Multi(in + i, in_count - i, cp, count);
        if (count == 0) {
            break;
        }
        if (cp < 0x10000) {
            out[o++] = static_cast<UInt16>(cp);
        } else {
            // A supplementary character needs two slots. With only one left, the loop stops and
            // the next round starts again from this character.
            if (out_capacity - o < 2) {
                break;
            }
            CodePoint_to_UTF16Nat_Surrogate(cp, out[o], out[o + 1]);
            o += 2;
        }
        i += count;
    }
    consumed = i;
    written = o;
}

void FromUTF16Native(const UInt16* in, size_t count, std::string& out) {
    out.clear();
    // Two bytes per unit is only an estimate; append grows the string further when needed.
    out.reserve(2 * count);
    byte buffer[kUTF8BufferBytes];
    size_t done = 0;
    // Each round converts into the buffer and appends the result. A round that writes nothing
    // means the rest starts with a cut-off pair, so it raises instead of looping forever. For
    // example, text ending in a lone high surrogate converts everything before it, then raises on
    // the following round.
    while (done < count) {
        size_t consumed = 0;
        size_t writeCount = 0;
        ConvertUTF16ToUTF8(in + done, count - done, buffer, sizeof buffer, consumed, writeCount);
        if (!(writeCount > 0)) {
            Raise("writeCount>0", kLineFromUTF16Incomplete, "orv::Uni::FromUTF16Native",
                  "Incomplete Unicode at end of string");
        }
        out.append(reinterpret_cast<const char*>(buffer), writeCount);
        done += consumed;
    }
}

void ToUTF16Native(const byte* in, size_t count, std::string& out) {
    out.clear();
    // out holds the units as raw native-order bytes, two per unit.
    out.reserve(2 * count);
    UInt16 buffer[kUTF16BufferUnits];
    size_t done = 0;
    while (done < count) {
        size_t consumed = 0;
        size_t writeCount = 0;
        ConvertUTF8ToUTF16(in + done, count - done, buffer, kUTF16BufferUnits, consumed,
                           writeCount);
        // writeCount 0 with input left means a UTF-8 sequence cut off by the end of the text.
        if (!(writeCount > 0)) {
            Raise("writeCount>0", kLineToUTF16Incomplete, "orv::Uni::ToUTF16Native",
                  "Incomplete Unicode at end of string");
        }
        out.append(reinterpret_cast<const char*>(buffer), writeCount * sizeof(UInt16));
        done += consumed;
    }
}

// The extra rules live in the allowed range of the second byte. E0 needs A0-BF, which excludes
// overlong 3-byte forms; ED needs 80-9F, which excludes surrogates. F0 needs 90-BF, which excludes
// overlong 4-byte forms, and F4 needs 80-8F, which excludes values above 0x10FFFF. C0, C1 and F5
// upward are refused as leads.
bool IsStrictUTF8(const byte* in, size_t count) {
    size_t i = 0;
    while (i < count) {
        const byte lead = in[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        byte low = 0x80;
        byte high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // The length test comes first, so a sequence cut off at the end is refused without reading
        // past count.
        if (count - i < length || in[i + 1] < low || in[i + 1] > high) {
            return false;
        }
        for (size_t k = 2; k < length; ++k) {
            if ((in[i + k] & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

}  // namespace Uni
}  // namespace orv
