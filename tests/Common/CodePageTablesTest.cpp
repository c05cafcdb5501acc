/*
 * Checks the two byte-to-code-unit tables, WinAnsi and PDFDoc. Spot rows pin single entries, and
 * loops over all 256 byte values pin which positions are undefined and, for WinAnsi, where a byte
 * maps to itself.
 */
#include "Common/CodePageTables.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Value that both tables give for a byte with no character; the loops compare against it.
constexpr UInt16 kUndefined = 0xFFFD;

struct Row {
    byte value;
    UInt16 unit;
};

TEST(WinAnsiTableTest, SpotChecks) {
    const Row rows[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x82, 0x201A},
        {0x83, 0x0192}, {0x85, 0x2026}, {0x88, 0x02C6}, {0x8A, 0x0160}, {0x8C, 0x0152},
        {0x8E, 0x017D}, {0x91, 0x2018}, {0x94, 0x201D}, {0x96, 0x2013}, {0x97, 0x2014},
        {0x98, 0x02DC}, {0x99, 0x2122}, {0x9C, 0x0153}, {0x9E, 0x017E}, {0x9F, 0x0178},
        {0xA0, 0x00A0}, {0xAD, 0x00AD}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.unit, Uni::WinAnsiToUnit(row.value)) << std::hex << int{row.value};
    }
}

// Each byte falls into one class: the five undefined positions, the identity ranges below 0x80 and
// from 0xA0 up (so 0x41 gives 0x41), or the rest of 0x80-0x9F, which must map above 0xFF.
TEST(WinAnsiTableTest, UndefinedPositionsAndIdentityRanges) {
    for (int value = 0; value < 256; ++value) {
        const byte b = static_cast<byte>(value);
        const bool undefined =
            value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
        if (undefined) {
            EXPECT_EQ(kUndefined, Uni::WinAnsiToUnit(b)) << value;
        } else if (value < 0x80 || value >= 0xA0) {
            EXPECT_EQ(value, Uni::WinAnsiToUnit(b)) << value;
        } else {
            EXPECT_GT(Uni::WinAnsiToUnit(b), 0xFF)
                << value;  // every defined 0x80-0x9F leaves Latin-1
        }
    }
}

// Several rows fall in 0x18-0x1F and 0x80-0xA0, where PDFDoc departs from identity.
TEST(PDFDocTableTest, SpotChecks) {
    const Row rows[] = {
        {0x00, 0x0000}, {0x09, 0x0009}, {0x0A, 0x000A}, {0x0D, 0x000D}, {0x18, 0x02D8},
        {0x19, 0x02C7}, {0x1A, 0x02C6}, {0x1B, 0x02D9}, {0x1C, 0x02DD}, {0x1D, 0x02DB},
        {0x1E, 0x02DA}, {0x1F, 0x02DC}, {0x20, 0x0020}, {0x7E, 0x007E}, {0x80, 0x2022},
        {0x81, 0x2020}, {0x84, 0x2014}, {0x87, 0x2044}, {0x8A, 0x2212}, {0x8D, 0x201C},
        {0x92, 0x2122}, {0x93, 0xFB01}, {0x94, 0xFB02}, {0x95, 0x0141}, {0x9A, 0x0131},
        {0x9E, 0x017E}, {0xA0, 0x20AC}, {0xA1, 0x00A1}, {0xAC, 0x00AC}, {0xAE, 0x00AE},
        {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.unit, Uni::PDFDocToUnit(row.value)) << std::hex << int{row.value};
    }
}

// Below 0x18 only 0x00, 0x09, 0x0A and 0x0D are defined. Comparing the two booleans also requires
// every byte outside the set to be defined.
TEST(PDFDocTableTest, UndefinedPositions) {
    for (int value = 0; value < 256; ++value) {
        const bool undefined = (value >= 0x01 && value <= 0x08) || value == 0x0B || value == 0x0C ||
                               (value >= 0x0E && value <= 0x17) || value == 0x7F || value == 0x9F ||
                               value == 0xAD;
        EXPECT_EQ(undefined, Uni::PDFDocToUnit(static_cast<byte>(value)) == kUndefined) << value;
    }
}

}  // namespace
}  // namespace orv
