/*
 * Maps single bytes of PDFDocEncoding and Windows-1252 to UTF-16 units. Each function returns the
 * byte's own value unless the byte falls in a range one of the tables overrides. In that case it
 * returns the table entry, which may be U+FFFD.
 */
#include "Common/CodePageTables.h"

namespace orv {
namespace Uni {

namespace {

constexpr UInt16 kUndefined = 0xFFFD;

// PDFDocEncoding differs from Latin-1 only in 0x00-0x1F, 0x7F and 0x80-0xAD.
constexpr UInt16 kPDFDocLow[0x20] = {
    0x0000,     kUndefined, kUndefined, kUndefined, kUndefined, kUndefined, kUndefined, kUndefined,
    kUndefined, 0x0009,     0x000A,     kUndefined, kUndefined, 0x000D,     kUndefined, kUndefined,
    kUndefined, kUndefined, kUndefined, kUndefined, kUndefined, kUndefined, kUndefined, kUndefined,
    0x02D8,     0x02C7,     0x02C6,     0x02D9,     0x02DD,     0x02DB,     0x02DA,     0x02DC,
};

constexpr UInt16 kPDFDocHigh[0x20] = {
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A,     0x2212,
    0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02,     0x0141,
    0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, kUndefined,
};

// Windows-1252 differs from Latin-1 only in 0x80-0x9F.
constexpr UInt16 kWinAnsiHigh[0x20] = {
    0x20AC,     kUndefined, 0x201A, 0x0192, 0x201E, 0x2026,     0x2020, 0x2021,
    0x02C6,     0x2030,     0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined,
    kUndefined, 0x2018,     0x2019, 0x201C, 0x201D, 0x2022,     0x2013, 0x2014,
    0x02DC,     0x2122,     0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178,
};

}  // namespace

UInt16 PDFDocToUnit(byte value) {
    if (value < 0x20) {
        // The whole range 0x00-0x1F comes from the 32-entry low table, indexed by the byte itself.
        return kPDFDocLow[value];
    }
    if (value == 0x7F || value == 0xAD) {
        return kUndefined;
    }
    // Bytes 0x80-0x9F index the high table from 0; for example, 0x85 reads entry 5.
    if (value >= 0x80 && value <= 0x9F) {
        return kPDFDocHigh[value - 0x80];
    }
    // 0xA0 is overridden outside both tables. The bytes 0x20-0x7E and 0xA1-0xFF, apart from 0xAD,
    // fall through and keep their byte value.
    if (value == 0xA0) {
        return 0x20AC;
    }
    return value;
}

UInt16 WinAnsiToUnit(byte value) {
    // Only 0x80-0x9F are looked up; any other byte, such as 0xE9, comes back unchanged as 0x00E9.
    if (value >= 0x80 && value <= 0x9F) {
        return kWinAnsiHigh[value - 0x80];
    }
    return value;
}

}  // namespace Uni
}  // namespace orv
