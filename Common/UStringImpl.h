#pragma once

#include "Common/OrvTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orv {

/// How the bytes of a byte-string assignment are turned into UTF-16 units.
enum class UStringEncoding : int {
    Ascii = 0,        ///< each byte one unit of the same value
    PDFDoc = 1,       ///< PDFDocEncoding table
    WinAnsi = 2,      ///< Windows-1252 table
    PDFText = 3,      ///< by byte-order mark, else PDFDoc
    UTF16BE = 4,      ///< big-endian pairs, a leading FE FF skipped
    UTF8 = 5,         ///< strict UTF-8
    EscapedUTF8 = 6,  ///< UTF-8 with "\x" escapes kept visible; invalid bytes shown as "\xHH"
    Raw = 7,          ///< as Ascii
};

class UString;

/// Replaces `target` by the text of `buf` in `encoding`; a negative `buf_sz` means NUL-terminated.
void IMPL_ORV_UStringAssignAscii(UString& target, const char* buf, int buf_sz,
                                 UStringEncoding encoding);

/// Owned UTF-16 text (native-order units, always NUL-terminated).
class UString {
  public:
    /// An empty text.
    UString();
    /// Text of `length` bytes in `encoding`; a negative length means NUL-terminated bytes.
    UString(const char* bytes, int length, UStringEncoding encoding);
    /// Text of the UTF-8 byte view; a null pointer gives an empty text.
    UString(const char* data, size_t size);
    /// Copy of a wide string's text (UTF-32 where wchar_t has 32 bits, else UTF-16).
    explicit UString(const std::wstring& text);
    /// Copy of `count` UTF-16 units.
    static UString FromUnits(const UInt16* units, size_t count);

    /// The text as a wide string (UTF-32 where wchar_t has 32 bits, else UTF-16).
    std::wstring ToWString() const;
    /// The text as UTF-8 bytes.
    std::string ToUTF8String() const;
    /// The units, followed by a NUL unit.
    const UInt16* Units() const { return m_units.data(); }
    /// Number of units, without the terminating NUL.
    size_t Length() const { return m_units.size() - 1; }
    /// Whether the text has no units.
    bool Empty() const { return Length() == 0; }

    /// Equal units.
    friend bool operator==(const UString& a, const UString& b) { return a.m_units == b.m_units; }
    /// Different units.
    friend bool operator!=(const UString& a, const UString& b) { return !(a == b); }

  private:
    friend void IMPL_ORV_UStringAssignAscii(UString&, const char*, int, UStringEncoding);

    std::vector<UInt16> m_units;  // always ends with one NUL unit
};

}  // namespace orv
