// Any bytes through every text conversion: the first byte picks the UString encoding (values
// beyond the known ones included), the rest is the text. Malformed text may only raise the
// diagnostic exceptions; well-formed text must convert and come back unchanged.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "Common/Exception.h"
#include "Common/OrvTypes.h"
#include "Common/UStringImpl.h"
#include "Common/UnicodeUtils.h"

namespace {

using orv::byte;
using orv::UInt16;
using orv::UInt32;

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "FINDING: %s\n", what);
    std::abort();
}

// Runs `step`; the diagnostic exceptions are the only failures allowed. Returns whether it
// completed.
template <typename Step>
bool Allowed(Step step) {
    // Only Common::Exception yields false; any other exception ends in Finding, which never
    // returns, so the function never falls off its end.
    try {
        step();
        return true;
    } catch (const orv::Common::Exception&) {
        return false;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "unexpected exception: %s\n", error.what());
        Finding("exception outside orv::Common::Exception");
    } catch (...) {
        Finding("exception of no std::exception type");
    }
}

// Every high surrogate followed by a low one, no low one alone.
bool IsWellFormedUTF16(const UInt16* in, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // Example: the units D83D DE00 form one pair, and i skips the low unit; D83D followed by
        // 0041, or a DC00 on its own, makes the text malformed.
        if (in[i] >= 0xD800 && in[i] <= 0xDBFF) {
            if (i + 1 >= count || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF) {
                return false;
            }
            ++i;
        } else if (in[i] >= 0xDC00 && in[i] <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

std::vector<UInt16> UnitsOf(const std::string& native) {
    // An odd trailing byte is dropped: 5 bytes give 2 units.
    std::vector<UInt16> units(native.size() / 2);
    if (!units.empty()) {
        std::memcpy(units.data(), native.data(), units.size() * 2);
    }
    return units;
}

// UString in every encoding, and its wide and UTF-8 views.
void CheckUString(int encoding, const char* text, std::size_t count) {
    orv::UString string;
    const bool built = Allowed([&] {
        // The count is cast to int, and the encoding may be 8, which lies outside the known
        // values; a throw here ends the check early.
        string = orv::UString(text, static_cast<int>(count),
                              static_cast<orv::UStringEncoding>(encoding));
    });
    if (!built) {
        return;
    }
    // Reading the unit at Length() checks that a terminating zero sits right after the text.
    if (string.Units()[string.Length()] != 0) {
        Finding("UString not NUL-terminated");
    }
    // ToWString is called outside Allowed, so any exception from it is a finding.
    const std::wstring wide = string.ToWString();
    std::string utf8;
    // The round trips are compared only when a UTF-8 form was produced.
    if (Allowed([&] { utf8 = string.ToUTF8String(); })) {
        // Text that has a UTF-8 form comes back from it and from its wide form unchanged.
        if (orv::UString(utf8.data(), utf8.size()) != string) {
            Finding("UString -> UTF-8 -> UString changed the text");
        }
        if (orv::UString(wide) != string) {
            Finding("UString -> wstring -> UString changed the text");
        }
    }
    // The NUL-terminated form of the bytes is measured, never read past its NUL.
    const std::string terminated(text, count);
    // Length -1 makes the constructor measure the text up to the first NUL; the std::string copy
    // supplies a NUL after the count bytes, so an embedded NUL shortens the text and a missing one
    // cannot be read past.
    Allowed(
        [&] { orv::UString(terminated.c_str(), -1, static_cast<orv::UStringEncoding>(encoding)); });
}

// The bounded UTF-8 -> UTF-16 transcoder with a tiny output: it never writes past the capacity
// and, piece by piece, gives what the whole-string conversion gives.
void CheckBoundedFromUTF8(const byte* in, std::size_t count, std::size_t capacity,
                          const std::string* whole) {
    const auto out = std::make_unique<UInt16[]>(capacity);  // exact size: ASan sees overruns
    std::vector<UInt16> pieces;
    std::size_t done = 0;
    bool stalled = false;
    // Each round converts what is left into out, appends the written units and advances by
    // consumed; a round that writes nothing is taken as a stall and ends the loop, since repeating
    // it would not progress.
    Allowed([&] {
        while (done < count) {
            std::size_t consumed = 0;
            std::size_t written = 0;
            orv::Uni::ConvertUTF8ToUTF16(in + done, count - done, out.get(), capacity, consumed,
                                         written);
            // The reported counts may not exceed the input left or the output room given.
            if (consumed > count - done || written > capacity) {
                Finding("ConvertUTF8ToUTF16 reports more than it had");
            }
            if (written == 0) {
                stalled = true;
                return;
            }
            pieces.insert(pieces.end(), out.get(), out.get() + written);
            done += consumed;
        }
    });
    // Pieces are compared only for strict UTF-8 (whole given) that was fully consumed; UnitsOf
    // turns the native bytes into units for the comparison.
    if (whole != nullptr && !stalled && done == count && pieces != UnitsOf(*whole)) {
        Finding("ConvertUTF8ToUTF16 in pieces differs from ToUTF16Native");
    }
    // Two units hold any code point: valid text never stalls with room for a pair.
    if (whole != nullptr && capacity >= 2 && stalled) {
        Finding("ConvertUTF8ToUTF16 stalled on well-formed text");
    }
}

// This mirrors CheckBoundedFromUTF8 with UTF-16 input and byte output; four bytes hold the longest
// UTF-8 sequence, so well-formed input may not stall from capacity 4 upwards.
void CheckBoundedFromUTF16(const UInt16* in, std::size_t count, std::size_t capacity,
                           const std::string* whole) {
    const auto out = std::make_unique<byte[]>(capacity);
    std::string pieces;
    std::size_t done = 0;
    bool stalled = false;
    Allowed([&] {
        while (done < count) {
            std::size_t consumed = 0;
            std::size_t written = 0;
            orv::Uni::ConvertUTF16ToUTF8(in + done, count - done, out.get(), capacity, consumed,
                                         written);
            if (consumed > count - done || written > capacity) {
                Finding("ConvertUTF16ToUTF8 reports more than it had");
            }
            if (written == 0) {
                stalled = true;
                return;
            }
            pieces.append(reinterpret_cast<const char*>(out.get()), written);
            done += consumed;
        }
    });
    if (whole != nullptr && !stalled && done == count && pieces != *whole) {
        Finding("ConvertUTF16ToUTF8 in pieces differs from FromUTF16Native");
    }
    if (whole != nullptr && capacity >= 4 && stalled) {
        Finding("ConvertUTF16ToUTF8 stalled on well-formed text");
    }
}

void CheckUTF8(const byte* in, std::size_t count) {
    // IsStrictUTF8 is the reference: ToUTF16Native must accept exactly the inputs that it calls
    // strict.
    const bool strict = orv::Uni::IsStrictUTF8(in, count);
    std::string native;
    const bool converted = Allowed([&] { orv::Uni::ToUTF16Native(in, count, native); });
    if (strict && !converted) {
        Finding("well-formed UTF-8 refused");
    }
    if (!strict && converted) {
        Finding("malformed UTF-8 accepted");
    }
    // Native UTF-16 is two bytes per unit, so an odd size means the output is broken.
    if (converted && native.size() % 2 != 0) {
        Finding("odd number of UTF-16 bytes");
    }
    if (strict) {
        const std::vector<UInt16> units = UnitsOf(native);
        std::string back;
        if (!Allowed([&] { orv::Uni::FromUTF16Native(units.data(), units.size(), back); })) {
            Finding("UTF-16 of well-formed UTF-8 refused");
        }
        // Strict input must come back byte for byte after the round trip through UTF-16.
        if (back != std::string(reinterpret_cast<const char*>(in), count)) {
            Finding("UTF-8 -> UTF-16 -> UTF-8 changed the bytes");
        }
    }
    // Capacities 0 and 1 may stall even on valid text, while from 2 upwards a stall on strict
    // input is a finding.
    for (std::size_t capacity = 0; capacity <= 4; ++capacity) {
        CheckBoundedFromUTF8(in, count, capacity, strict ? &native : nullptr);
    }
}

void CheckUTF16(const byte* bytes, std::size_t size) {
    // As in UnitsOf, an odd trailing byte is ignored.
    std::vector<UInt16> units(size / 2);
    if (!units.empty()) {
        std::memcpy(units.data(), bytes, units.size() * 2);
    }
    const bool wellFormed = IsWellFormedUTF16(units.data(), units.size());
    std::string utf8;
    const bool converted =
        Allowed([&] { orv::Uni::FromUTF16Native(units.data(), units.size(), utf8); });
    if (wellFormed && !converted) {
        Finding("well-formed UTF-16 refused");
    }
    if (wellFormed) {
        // Output converted from well-formed UTF-16 must itself pass the strict UTF-8 check.
        if (!orv::Uni::IsStrictUTF8(reinterpret_cast<const byte*>(utf8.data()), utf8.size())) {
            Finding("UTF-8 written from UTF-16 is not well-formed");
        }
        std::string native;
        if (!Allowed([&] {
                orv::Uni::ToUTF16Native(reinterpret_cast<const byte*>(utf8.data()), utf8.size(),
                                        native);
            })) {
            Finding("UTF-8 of well-formed UTF-16 refused");
        }
        if (UnitsOf(native) != units) {
            Finding("UTF-16 -> UTF-8 -> UTF-16 changed the units");
        }
    }
    // Capacities 0 to 5 lie on both sides of the threshold of 4 at which stalls stop being
    // allowed.
    for (std::size_t capacity = 0; capacity <= 5; ++capacity) {
        CheckBoundedFromUTF16(units.data(), units.size(), capacity, wellFormed ? &utf8 : nullptr);
    }
    // The result is discarded; only an exception outside the allowed family, or a crash, counts
    // here.
    Allowed([&] { orv::UString::FromUnits(units.data(), units.size()).ToUTF8String(); });
}

// The code-point helpers on their own, with capacities and availabilities below what they need.
void CheckCodePoints(const byte* bytes, std::size_t size) {
    // Four bytes give the code point and a fifth gives the capacity and availability; shorter
    // input skips these checks.
    if (size < 5) {
        return;
    }
    UInt32 cp = 0;
    std::memcpy(&cp, bytes, sizeof cp);
    // The capacity runs from 0 to 4, often below what the code point needs; for example, a fifth
    // byte of 7 gives capacity 2.
    const std::size_t capacity = bytes[4] % 5;
    const auto out = std::make_unique<byte[]>(capacity);
    std::size_t written = 0;
    if (Allowed([&] { orv::Uni::CodePoint_to_UTF8_Multi(cp, out.get(), capacity, written); })) {
        if (written > capacity) {
            Finding("CodePoint_to_UTF8_Multi wrote past its capacity");
        }
        UInt32 decoded = 0;
        std::size_t consumed = 0;
        // Decoding is checked only for output of at least two bytes; the short-circuit skips the
        // decode entirely for shorter output.
        if (written >= 2 && (!Allowed([&] {
                orv::Uni::CodePoint_from_UTF8_Multi(out.get(), written, decoded, consumed);
            }) || decoded != cp ||
                             consumed != written)) {
            Finding("a code point's UTF-8 form does not decode to it");
        }
        UInt16 high = 0;
        UInt16 low = 0;
        // Only code points from 0x10000 to 0x10FFFF have a surrogate pair; for example, 0x1F600
        // must split and then rejoin to 0x1F600, consuming 2 units.
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            orv::Uni::CodePoint_to_UTF16Nat_Surrogate(cp, high, low);
            const UInt16 pair[2] = {high, low};
            if (!Allowed([&] {
                    orv::Uni::CodePoint_from_UTF16Nat_Surrogate(pair, 2, decoded, consumed);
                }) ||
                decoded != cp || consumed != 2) {
                Finding("a surrogate pair does not combine to its code point");
            }
        }
    }
    UInt32 decoded = 0;
    std::size_t consumed = 0;
    // Between 0 and 5 bytes are offered, never more than follow the fifth byte: size 8 with a
    // fifth byte of 5 gives min(5, 3) = 3.
    const std::size_t available = std::min<std::size_t>(bytes[4] % 6, size - 5);
    if (Allowed([&] {
            orv::Uni::CodePoint_from_UTF8_Multi(bytes + 5, available, decoded, consumed);
        }) &&
        consumed > available) {
        Finding("CodePoint_from_UTF8_Multi consumed more than was available");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // Values 0 to 7 are the encodings; 8 stands for every unknown value.
    const int encoding = data[0] % 9;
    const byte* text = data + 1;
    const std::size_t count = size - 1;

    // The text in a heap block of its own size, so that any read past it is seen.
    const auto copy = std::make_unique<char[]>(count == 0 ? 1 : count);
    std::memcpy(copy.get(), text, count);
    // For an empty text the literal "" is passed instead of the one-byte block; the other checks
    // take the same copy and read it as UTF-8, as UTF-16 units, and as a code point.
    CheckUString(encoding, count == 0 ? "" : copy.get(), count);
    CheckUTF8(reinterpret_cast<const byte*>(copy.get()), count);
    CheckUTF16(reinterpret_cast<const byte*>(copy.get()), count);
    CheckCodePoints(reinterpret_cast<const byte*>(copy.get()), count);
    return 0;
}
