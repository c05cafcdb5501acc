/*
 * Converts byte strings in several encodings into the UTF-16 unit vector of UString, and converts
 * that vector back out to wide and UTF-8 strings. IMPL_ORV_UStringAssignAscii checks the buffer
 * and size, then dispatches on the encoding to a helper that returns a complete vector ending in
 * its zero unit. UTF-8 paths go through Uni::ToUTF16Native, table encodings through MapBytes, and
 * UTF-16 through MapPairs. Every constructor starts from the one-zero empty vector, so the
 * trailing zero is present even when no helper runs.
 */
#include "Common/UStringImpl.h"

#include "Common/CodePageTables.h"
#include "Common/Exception.h"
#include "Common/StackBackedStorage.h"
#include "Common/UnicodeUtils.h"

#include <climits>
#include <cstring>

namespace orv {

namespace {

constexpr UInt32 kLineNullBuffer = 108;
constexpr UInt32 kLineNegativeSize = 156;
constexpr char kAssignFunction[] = "orv::IMPL_ORV_UStringAssignAscii";

// ToUTF16Native returns the raw bytes of native-order units. Halving that size and adding one slot
// leaves a final zero unit; for example, abc gives 6 bytes and the units a, b, c, 0. Malformed or
// truncated UTF-8 raises UnicodeException inside that call.
std::vector<UInt16> UnitsFromUTF8(const byte* bytes, size_t count) {
    std::string native;
    Uni::ToUTF16Native(bytes, count, native);
    std::vector<UInt16> units(native.size() / sizeof(UInt16) + 1, 0);
    if (!native.empty()) {
        std::memcpy(units.data(), native.data(), native.size());
    }
    return units;
}

// Fills `units` (already sized, zero-filled) byte by byte through `map`; stops at the first
// byte that maps to 0, the rest staying 0.
template <typename Map>
void MapBytes(const byte* bytes, size_t count, std::vector<UInt16>& units, Map map) {
    for (size_t i = 0; i < count; ++i) {
        const UInt16 unit = map(bytes[i]);
        if (unit == 0) {
            return;
        }
        units[i] = unit;
    }
}

// Pairs of bytes after a mark of `skipped` bytes; stops at a zero unit.
void MapPairs(const byte* bytes, size_t count, size_t skipped, bool big_endian,
              std::vector<UInt16>& units) {
    // A trailing odd byte is dropped: FE FF 00 41 00 with 2 skipped gives one pair, 0x0041.
    // Callers pass skipped 2 only when count is at least 2, so the subtraction cannot wrap.
    const size_t pairs = (count - skipped) / 2;
    units.assign(pairs + 1, 0);
    for (size_t i = 0; i < pairs; ++i) {
        const byte first = bytes[skipped + 2 * i];
        const byte second = bytes[skipped + 2 * i + 1];
        const UInt16 unit = big_endian ? static_cast<UInt16>((first << 8) | second)
                                       : static_cast<UInt16>((second << 8) | first);
        if (unit == 0) {
            return;
        }
        units[i] = unit;
    }
}

// Strictly well-formed UTF-8 without zero bytes: such text is decoded, anything else is shown
// with escapes. Surrogates, overlong and out-of-range forms count as malformed here so that
// the escaped reading never fails on them.
bool IsWellFormedUTF8(const byte* bytes, size_t count) {
    return std::memchr(bytes, 0, count) == nullptr && Uni::IsStrictUTF8(bytes, count);
}

// True at a backslash directly followed by x. The bounds test keeps the last byte from reading
// past count.
bool StartsEscape(const byte* bytes, size_t count, size_t i) {
    return bytes[i] == '\\' && i + 1 < count && bytes[i + 1] == 'x';
}

std::vector<UInt16> UnitsFromEscapedUTF8(const byte* bytes, size_t count) {
    // For well-formed input, every backslash followed by x gets an extra backslash in front, so an
    // escape already in the text stays literal. The staged bytes are then decoded as UTF-8.
    if (IsWellFormedUTF8(bytes, count)) {
        // The 128-byte inline array keeps short texts off the heap. Only Length() bytes are
        // decoded, not the zero that Append keeps after them.
        StackBackedStorage<128> escaped;
        for (size_t i = 0; i < count; ++i) {
            if (StartsEscape(bytes, count, i)) {
                escaped.Append("\\", 1);
            }
            escaped.Append(bytes + i, 1);
        }
        return UnitsFromUTF8(escaped.Data(), escaped.Length());
    }
    // Malformed input is shown byte by byte with no decoding. A byte from 0x80 upward becomes four
    // units, such as \xE9 in uppercase hex. A backslash followed by x gets the same doubled
    // backslash, and every other byte passes through as one unit.
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::vector<UInt16> units;
    units.reserve(count + 1);
    for (size_t i = 0; i < count; ++i) {
        const byte value = bytes[i];
        if (StartsEscape(bytes, count, i)) {
            units.push_back('\\');
            units.push_back('\\');
        } else if (value >= 0x80) {
            units.push_back('\\');
            units.push_back('x');
            units.push_back(static_cast<UInt16>(kHexDigits[value >> 4]));
            units.push_back(static_cast<UInt16>(kHexDigits[value & 0x0F]));
        } else {
            units.push_back(value);
        }
    }
    // This path builds the vector itself, so the terminator is added by hand.
    units.push_back(0);
    return units;
}

std::vector<UInt16> UnitsOfTable(const byte* bytes, size_t count, UStringEncoding encoding) {
    // count+1 zeros give one unit per byte plus the terminator.
    std::vector<UInt16> units(count + 1, 0);
    switch (encoding) {
        case UStringEncoding::PDFDoc:
            MapBytes(bytes, count, units, Uni::PDFDocToUnit);
            break;
        case UStringEncoding::WinAnsi:
            MapBytes(bytes, count, units, Uni::WinAnsiToUnit);
            break;
        default:
            // Ascii, Raw and unknown encodings keep the byte value, so 0xE9 gives 0x00E9.
            MapBytes(bytes, count, units, [](byte value) { return UInt16{value}; });
            break;
    }
    return units;
}

std::vector<UInt16> UnitsOfPDFText(const byte* bytes, size_t count) {
    std::vector<UInt16> units;
    // Marks are checked in the order FE FF, FF FE, EF BB BF. Text with none of them, including a
    // one-byte text, is read through the PDFDoc table.
    if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        MapPairs(bytes, count, 2, true, units);
    } else if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        MapPairs(bytes, count, 2, false, units);
    } else if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        units = UnitsFromUTF8(bytes + 3, count - 3);
    } else {
        units = UnitsOfTable(bytes, count, UStringEncoding::PDFDoc);
    }
    return units;
}

}  // namespace

void IMPL_ORV_UStringAssignAscii(UString& target, const char* buf, int buf_sz,
                                 UStringEncoding encoding) {
    // Reset first, so the target is empty if a check below throws or nothing is decoded.
    target.m_units.assign(1, 0);
    if (!buf) {
        // With five arguments, the printf-style constructor is chosen with an empty format, so the
        // message is empty.
        throw Common::Exception("buf", kLineNullBuffer, __FILE__, kAssignFunction, "");
    }
    size_t length = 0;
    // A negative size means the text ends at its first zero byte; for example, -1 with ab gives
    // length 2.
    if (buf_sz < 0) {
        // A text of 2^31 bytes or more cannot be described by the int size of this interface.
        const size_t measured = std::strlen(buf);
        if (measured > static_cast<size_t>(INT_MAX)) {
            throw Common::Exception("buf_sz>-1", kLineNegativeSize, __FILE__, kAssignFunction,
                                    "Buffer size is negative");
        }
        length = measured;
    } else {
        length = static_cast<size_t>(buf_sz);
    }
    // An empty text keeps the single zero unit set above.
    if (length == 0) {
        return;
    }
    const byte* bytes = reinterpret_cast<const byte*>(buf);
    switch (encoding) {
        case UStringEncoding::UTF8:
            target.m_units = UnitsFromUTF8(bytes, length);
            break;
        case UStringEncoding::EscapedUTF8:
            target.m_units = UnitsFromEscapedUTF8(bytes, length);
            break;
        case UStringEncoding::Ascii:
        case UStringEncoding::Raw:
        case UStringEncoding::PDFDoc:
        case UStringEncoding::WinAnsi:
            target.m_units = UnitsOfTable(bytes, length, encoding);
            break;
        case UStringEncoding::UTF16BE: {
            // Only a leading FE FF is skipped; a leading FF FE is read here as the big-endian unit
            // 0xFFFE.
            const size_t skipped = length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF ? 2 : 0;
            MapPairs(bytes, length, skipped, true, target.m_units);
            break;
        }
        case UStringEncoding::PDFText:
            target.m_units = UnitsOfPDFText(bytes, length);
            break;
        // Values outside the enum leave the target empty.
        default:
            break;
    }
}

UString::UString() : m_units(1, 0) {}

UString::UString(const char* bytes, int length, UStringEncoding encoding) : UString() {
    IMPL_ORV_UStringAssignAscii(*this, bytes, length, encoding);
}

// A null pointer or zero size gives the empty text. Otherwise the bytes are decoded as strict
// UTF-8, which may raise UnicodeException.
UString::UString(const char* data, size_t size) : UString() {
    if (data != nullptr && size != 0) {
        m_units = UnitsFromUTF8(reinterpret_cast<const byte*>(data), size);
    }
}

UString::UString(const std::wstring& text) : UString() {
    m_units.clear();
    m_units.reserve(text.size() + 1);
#ifdef _WIN32
    for (const wchar_t unit : text) {
        m_units.push_back(static_cast<UInt16>(unit));
    }
#else
    // wchar_t holds whole code points here; those beyond the basic plane become pairs.
    for (const wchar_t character : text) {
        // Values in the surrogate range are copied as single units. Values above 0x10FFFF make
        // CodePoint_to_UTF16Nat_Surrogate raise.
        const UInt32 cp = static_cast<UInt32>(character);
        if (cp < 0x10000) {
            m_units.push_back(static_cast<UInt16>(cp));
        } else {
            UInt16 high = 0;
            UInt16 low = 0;
            Uni::CodePoint_to_UTF16Nat_Surrogate(cp, high, low);
            m_units.push_back(high);
            m_units.push_back(low);
        }
    }
#endif
    m_units.push_back(0);
}

// Zero units inside the input are copied as they are, and Length() counts them.
UString UString::FromUnits(const UInt16* units, size_t count) {
    UString text;
    if (units != nullptr && count != 0) {
        text.m_units.assign(units, units + count);
        text.m_units.push_back(0);
    }
    return text;
}

std::wstring UString::ToWString() const {
    std::wstring text;
    // Length() excludes the terminator, so the wide string never receives the trailing zero.
    const size_t count = Length();
    text.reserve(count);
#ifdef _WIN32
    for (size_t i = 0; i < count; ++i) {
        text.push_back(static_cast<wchar_t>(m_units[i]));
    }
#else
    // Pairs become one code point; a surrogate without its partner is kept as it stands.
    for (size_t i = 0; i < count; ++i) {
        const UInt32 unit = m_units[i];
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count &&
                          m_units[i + 1] >= 0xDC00 && m_units[i + 1] <= 0xDFFF;
        // Example: D83D followed by DE00 gives ((0x3D << 10) | 0x200) + 0x10000 = 0x1F600.
        if (pair) {
            const UInt32 low = m_units[i + 1];
            text.push_back(
                static_cast<wchar_t>((((unit & 0x3FF) << 10) | (low & 0x3FF)) + 0x10000));
            ++i;
        } else {
            text.push_back(static_cast<wchar_t>(unit));
        }
    }
#endif
    return text;
}

std::string UString::ToUTF8String() const {
    std::string text;
    // A lone or reversed surrogate makes FromUTF16Native raise UnicodeException.
    Uni::FromUTF16Native(m_units.data(), Length(), text);
    return text;
}

}  // namespace orv
