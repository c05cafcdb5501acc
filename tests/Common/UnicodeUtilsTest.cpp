/*
 * Tests the Uni conversions between UTF-8, native-order UTF-16 and code points. It covers single
 * code point encoders and decoders, surrogate splitting and joining, transcoders bounded by an
 * output capacity, and whole-string conversions. ToUnits and ToUTF8 wrap the whole-string
 * functions, which deliver UTF-16 as raw bytes in a std::string, so results can be compared as
 * vectors. Error checks compare the full UnicodeException text built by UnicodeText, which fixes
 * the file name, so each call gives only the message, the failed condition, the function and the
 * final field.
 */
#include "Common/UnicodeUtils.h"

#include "Common/Exception.h"
#include "tests/Common/DiagnosticText.h"
#include "tests/support/ExpectThrowMsg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace orv {
namespace {

using Uni::UnicodeException;
using Bytes = std::vector<byte>;
using Units = std::vector<UInt16>;

std::string UnicodeText(const char* message, const char* condition, const char* function,
                        const char* line) {
    return test::DiagnosticText(message, condition, "UnicodeUtils.cpp", function, line);
}

const char kToUTF8[] = "orv::Uni::CodePoint_to_UTF8_Multi";
const char kFromUTF8[] = "orv::Uni::CodePoint_from_UTF8_Multi";

// ToUTF16Native stores native-order units as bytes, so the string holds twice as many bytes as
// there are units, and memcpy rebuilds the units. The copy is skipped when the result is empty,
// because data() may be null then.
Units ToUnits(const Bytes& utf8) {
    std::string native;
    Uni::ToUTF16Native(utf8.data(), utf8.size(), native);
    Units units(native.size() / 2);
    if (!units.empty()) {
        std::memcpy(units.data(), native.data(), native.size());
    }
    return units;
}

Bytes ToUTF8(const Units& units) {
    std::string text;
    Uni::FromUTF16Native(units.data(), units.size(), text);
    return Bytes(text.begin(), text.end());
}

// Covers the lowest and highest code point of each encoded length. For example, 0x20AC is 0010
// 000010 101100 in bits; the three-byte prefixes E0, 80 and 80 combine with those groups to give
// E2 82 AC.
TEST(CodePointToUTF8Test, EncodesEachLengthAtItsBounds) {
    struct Case {
        UInt32 cp;
        Bytes bytes;
    };
    const Case cases[] = {
        {0x80, {0xC2, 0x80}},
        {0xE9, {0xC3, 0xA9}},
        {0x7FF, {0xDF, 0xBF}},
        {0x800, {0xE0, 0xA0, 0x80}},
        {0x20AC, {0xE2, 0x82, 0xAC}},
        {0xFFFF, {0xEF, 0xBF, 0xBF}},
        {0x10000, {0xF0, 0x90, 0x80, 0x80}},
        {0x1F600, {0xF0, 0x9F, 0x98, 0x80}},
        {0x10FFFF, {0xF4, 0x8F, 0xBF, 0xBF}},
    };
    for (const Case& c : cases) {
        byte out[4] = {};
        // The 99 sentinel is overwritten by the first call, so the expectations after the second
        // call only pass if that call sets written to 0 itself.
        size_t written = 99;
        Uni::CodePoint_to_UTF8_Multi(c.cp, out, sizeof out, written);
        EXPECT_EQ(c.bytes, Bytes(out, out + written)) << std::hex << c.cp;

        // One byte less room than needed: nothing is written.
        byte small[4] = {0x55, 0x55, 0x55, 0x55};
        // The 0x55 fill shows that no byte was written, not even a partial sequence.
        Uni::CodePoint_to_UTF8_Multi(c.cp, small, c.bytes.size() - 1, written);
        EXPECT_EQ(0u, written);
        EXPECT_EQ(Bytes(4, 0x55), Bytes(small, small + 4));
    }
}

// Values above 0x10FFFF, up to the largest UInt32, and both ends of the surrogate range are
// refused, each range with its own message.
TEST(CodePointToUTF8Test, RejectsOutOfRangeAndSurrogates) {
    byte out[4];
    size_t written = 0;
    const std::string outOfRange =
        UnicodeText("UTF32 codepoint is out of range", "cpIn <= 0x10FFFF", kToUTF8, "1409");
    const std::string surrogate = UnicodeText(
        "Bad UTF32 codepoint", "!((0xD800 <= cpIn) && (cpIn <= 0xDFFF))", kToUTF8, "1410");
    EXPECT_THROW_MSG(Uni::CodePoint_to_UTF8_Multi(0x110000, out, 4, written), UnicodeException,
                     outOfRange);
    EXPECT_THROW_MSG(Uni::CodePoint_to_UTF8_Multi(0xFFFFFFFF, out, 4, written), UnicodeException,
                     outOfRange);
    EXPECT_THROW_MSG(Uni::CodePoint_to_UTF8_Multi(0xD800, out, 4, written), UnicodeException,
                     surrogate);
    EXPECT_THROW_MSG(Uni::CodePoint_to_UTF8_Multi(0xDFFF, out, 4, written), UnicodeException,
                     surrogate);
}

// A lead byte that announces more bytes than are available is not an error. consumed becomes 0 so
// the caller can wait for more input, and otherwise consumed equals the sequence length.
TEST(CodePointFromUTF8Test, DecodesAndReportsTruncation) {
    struct Case {
        Bytes bytes;
        size_t available;
        UInt32 cp;
        size_t consumed;
    };
    const Case cases[] = {
        {{0xC3, 0xA9}, 2, 0xE9, 2},
        {{0xE2, 0x82, 0xAC}, 3, 0x20AC, 3},
        {{0xF0, 0x9F, 0x98, 0x80}, 4, 0x1F600, 4},
        {{0xF4, 0x8F, 0xBF, 0xBF}, 4, 0x10FFFF, 4},
        {{0xC2, 0x80}, 2, 0x80, 2},  // the smallest value of each length
        {{0xE0, 0xA0, 0x80}, 3, 0x800, 3},
        {{0xF0, 0x90, 0x80, 0x80}, 4, 0x10000, 4},
        {{0xE2, 0x82}, 2, 0, 0},  // sequence longer than the input
        {{0xF0, 0x9F, 0x98}, 3, 0, 0},
        {{0xC3}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        UInt32 cp = 1234;
        size_t consumed = 99;
        Uni::CodePoint_from_UTF8_Multi(c.bytes.data(), c.available, cp, consumed);
        EXPECT_EQ(c.consumed, consumed) << ::testing::PrintToString(c.bytes);
        // After a truncated sequence the value of cp is not checked, only that nothing was
        // consumed.
        if (c.consumed != 0) {
            EXPECT_EQ(c.cp, cp) << ::testing::PrintToString(c.bytes);
        }
    }
}

// Four distinct texts apply. The length error covers a byte that cannot start a 2-to-4 byte
// sequence, including continuation bytes and overlong forms of every length. The data error covers
// a follow byte not of the form 10xxxxxx, the surrogate error an encoded D800-DFFF, and the range
// error F4 90 80 80, which is 0x110000.
TEST(CodePointFromUTF8Test, RejectsMalformedSequences) {
    const std::string length =
        UnicodeText("Invalid UTF8 sequence length", "!((bytesNeeded < 2) || (bytesNeeded > 4))",
                    kFromUTF8, "1491");
    const std::string data = UnicodeText(
        "Invalid UTF8 data", "(utf8In[i] & UINT32_C(0xC0)) == UINT32_C(0x80)", kFromUTF8, "1502");
    const std::string surrogate = UnicodeText(
        "Bad UTF8 code point", "!((0xD800 <= inUnit) && (inUnit <= 0xDFFF))", kFromUTF8, "1518");
    const std::string range =
        UnicodeText("UTF8 codepoint is out of range", "inUnit <= 0x10FFFF", kFromUTF8, "1523");
    struct Case {
        Bytes bytes;
        // A reference to the strings above, which outlive the case array.
        const std::string& text;
    };
    const Case cases[] = {
        {{0x80, 0x80}, length},
        {{0xBF, 0x80}, length},
        {{0xF8, 0x80, 0x80, 0x80, 0x80}, length},
        {{0xFF, 0x80}, length},
        {{0xC3, 0x41}, data},
        {{0xE2, 0x82, 0xC0}, data},
        {{0xF0, 0x9F, 0x98, 0x00}, data},
        {{0xED, 0xA0, 0x80}, surrogate},
        {{0xED, 0xBF, 0xBF}, surrogate},
        {{0xF4, 0x90, 0x80, 0x80}, range},
        {{0xF7, 0xBF, 0xBF, 0xBF}, range},
        // Non-shortest forms, down to the largest value each length may not hold.
        {{0xC0, 0x80}, length},
        {{0xC0, 0xAF}, length},
        {{0xC1, 0xBF}, length},
        {{0xE0, 0x80, 0xAF}, length},
        {{0xE0, 0x9F, 0xBF}, length},
        {{0xF0, 0x80, 0x80, 0xAF}, length},
        {{0xF0, 0x8F, 0xBF, 0xBF}, length},
        // A non-shortest form is refused only once its bytes are all there.
        {{0xC0, 0x41}, data},
    };
    for (const Case& c : cases) {
        UInt32 cp = 0;
        size_t consumed = 0;
        EXPECT_THROW_MSG(
            Uni::CodePoint_from_UTF8_Multi(c.bytes.data(), c.bytes.size(), cp, consumed),
            UnicodeException, c.text);
    }
}

// Checks the split and the join. For 0x1F600, subtracting 0x10000 leaves 0xF600, whose top ten
// bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
TEST(SurrogateTest, SplitsAndCombinesPairs) {
    struct Case {
        UInt32 cp;
        UInt16 high;
        UInt16 low;
    };
    const Case cases[] = {
        {0x10000, 0xD800, 0xDC00}, {0x1F600, 0xD83D, 0xDE00}, {0x10FFFF, 0xDBFF, 0xDFFF}};
    for (const Case& c : cases) {
        UInt16 high = 0;
        UInt16 low = 0;
        Uni::CodePoint_to_UTF16Nat_Surrogate(c.cp, high, low);
        EXPECT_EQ(c.high, high);
        EXPECT_EQ(c.low, low);

        const UInt16 pair[] = {c.high, c.low};
        UInt32 cp = 0;
        size_t consumed = 0;
        Uni::CodePoint_from_UTF16Nat_Surrogate(pair, 2, cp, consumed);
        EXPECT_EQ(c.cp, cp);
        EXPECT_EQ(2u, consumed);
        // With only the high unit available the join consumes 0 instead of failing, just as the
        // UTF-8 decoder does with a cut sequence.
        Uni::CodePoint_from_UTF16Nat_Surrogate(pair, 1, cp, consumed);
        EXPECT_EQ(0u, consumed);
    }
}

// A low surrogate first, or a high surrogate followed by a unit outside DC00-DFFF, raises a
// UnicodeException whose message names the faulty half.
TEST(SurrogateTest, RejectsBadPairs) {
    UInt16 high = 0;
    UInt16 low = 0;
    EXPECT_THROW_MSG(Uni::CodePoint_to_UTF16Nat_Surrogate(0x110000, high, low), UnicodeException,
                     UnicodeText("UTF32 codepoint is out of range", "cpIn <= 0x10FFFF",
                                 "orv::Uni::CodePoint_to_UTF16Nat_Surrogate", "1600"));
    const char* const from = "orv::Uni::CodePoint_from_UTF16Nat_Surrogate";
    UInt32 cp = 0;
    size_t consumed = 0;
    const UInt16 leadingLow[] = {0xDC00, 0xDC00};
    EXPECT_THROW_MSG(
        Uni::CodePoint_from_UTF16Nat_Surrogate(leadingLow, 2, cp, consumed), UnicodeException,
        UnicodeText("Bad UTF16 - leading low surrogate", "hiUnit <= 0xDBFF", from, "1655"));
    // A high surrogate before an ordinary unit is refused rather than merged with it.
    const UInt16 missingLow[] = {0xD800, 0x0041};
    EXPECT_THROW_MSG(Uni::CodePoint_from_UTF16Nat_Surrogate(missingLow, 2, cp, consumed),
                     UnicodeException,
                     UnicodeText("Bad UTF16 - missing low surrogate",
                                 "!((loUnit < 0xDC00) || (0xDFFF < loUnit))", from, "1657"));
}

// Output capacity grows and consumed and written stop after the last whole code point that fits.
// U+1F600 takes 4 bytes and 2 units, so capacity 2 holds only A (1 consumed, 1 written) and
// capacity 3 also holds the pair (5 consumed, 3 written).
TEST(BoundedTranscoderTest, NeverSplitsACodePoint) {
    // "A", U+1F600, "B"
    const Bytes utf8 = {0x41, 0xF0, 0x9F, 0x98, 0x80, 0x42};
    struct Case {
        size_t capacity;
        size_t consumed;
        size_t written;
    };
    const Case toUtf16[] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 1}, {3, 5, 3}, {4, 6, 4}, {9, 6, 4}};
    for (const Case& c : toUtf16) {
        UInt16 out[9] = {};
        size_t consumed = 99;
        size_t written = 99;
        Uni::ConvertUTF8ToUTF16(utf8.data(), utf8.size(), out, c.capacity, consumed, written);
        EXPECT_EQ(c.consumed, consumed) << "capacity " << c.capacity;
        EXPECT_EQ(c.written, written) << "capacity " << c.capacity;
    }

    // Here the pair needs 4 bytes and é needs 2. Capacity 4 still holds only A, 5 adds the pair (3
    // units, 5 bytes), 7 adds é and 8 adds B.
    const Units utf16 = {0x41, 0xD83D, 0xDE00, 0xE9, 0x42};
    const Case toUtf8[] = {{0, 0, 0}, {1, 1, 1}, {4, 1, 1}, {5, 3, 5},
                           {6, 3, 5}, {7, 4, 7}, {8, 5, 8}, {20, 5, 8}};
    for (const Case& c : toUtf8) {
        byte out[20] = {};
        size_t consumed = 99;
        size_t written = 99;
        Uni::ConvertUTF16ToUTF8(utf16.data(), utf16.size(), out, c.capacity, consumed, written);
        EXPECT_EQ(c.consumed, consumed) << "capacity " << c.capacity;
        EXPECT_EQ(c.written, written) << "capacity " << c.capacity;
    }

    // A pair cut off by the end of the input stops the conversion before it.
    const Units cut = {0x41, 0xD83D};
    byte out[8];
    size_t consumed = 0;
    size_t written = 0;
    // Unlike FromUTF16Native, the bounded converter does not throw here. It leaves the lone high
    // unit unconsumed.
    Uni::ConvertUTF16ToUTF8(cut.data(), cut.size(), out, sizeof out, consumed, written);
    EXPECT_EQ(1u, consumed);
    EXPECT_EQ(1u, written);
}

// Empty input gives empty output, and a zero byte becomes a zero unit rather than ending the text.
TEST(WholeStringTest, ConvertsBothWays) {
    EXPECT_EQ(Units({0xE9}), ToUnits({0xC3, 0xA9}));
    EXPECT_EQ(Units({0xD83D, 0xDE00}), ToUnits({0xF0, 0x9F, 0x98, 0x80}));
    EXPECT_EQ(Bytes({0xF0, 0x9F, 0x98, 0x80}), ToUTF8({0xD83D, 0xDE00}));
    EXPECT_EQ(Units({}), ToUnits({}));
    EXPECT_EQ(Bytes({}), ToUTF8({}));
    EXPECT_EQ(Units({0x41, 0, 0x42}), ToUnits({0x41, 0, 0x42}));  // zero bytes are text too
}

// Prefixes of 8185 to 8192 bytes, or 16365 to 16379 bytes for scale 2, are followed by four copies
// of the piece, each followed by z. This places multi-byte sequences at several offsets around
// both buffer ends, and every case must round-trip byte for byte.
TEST(WholeStringTest, RoundTripAcrossStackBufferBoundaries) {
    // Multi-byte characters placed at every offset around the 16384-byte and 8192-unit buffer
    // ends must neither be split nor lost.
    const Bytes pieces[] = {{0xC3, 0xA9}, {0xE2, 0x82, 0xAC}, {0xF0, 0x9F, 0x98, 0x80}};
    for (const Bytes& piece : pieces) {
        for (size_t lead = 8185; lead <= 8192; ++lead) {
            for (const size_t scale : {size_t{1}, size_t{2}}) {
                Bytes text(lead * scale - (scale == 2 ? 5 : 0), 'a');
                for (int k = 0; k < 4; ++k) {
                    text.insert(text.end(), piece.begin(), piece.end());
                    text.push_back('z');
                }
                const Units units = ToUnits(text);
                // ASSERT ends the test at the first failing offset instead of reporting every
                // later one.
                ASSERT_EQ(text, ToUTF8(units)) << "lead " << lead << " scale " << scale;
            }
        }
    }
}

// A sequence cut at the end of the whole text is reported as incomplete, also after 20000 plain
// bytes. In UTF-16 a trailing high surrogate is also reported as incomplete, while a leading low
// surrogate raises the join's own error.
TEST(WholeStringTest, TruncatedEndIsIncomplete) {
    const std::string toUtf16 = UnicodeText("Incomplete Unicode at end of string", "writeCount>0",
                                            "orv::Uni::ToUTF16Native", "1167");
    const std::string fromUtf16 = UnicodeText("Incomplete Unicode at end of string", "writeCount>0",
                                              "orv::Uni::FromUTF16Native", "1272");
    EXPECT_THROW_MSG(ToUnits({0xE2, 0x82}), UnicodeException, toUtf16);
    EXPECT_THROW_MSG(ToUnits({0x41, 0x42, 0xE2, 0x82}), UnicodeException, toUtf16);
    Bytes longText(20000, 'x');
    longText.push_back(0xF0);
    EXPECT_THROW_MSG(ToUnits(longText), UnicodeException, toUtf16);

    EXPECT_THROW_MSG(ToUTF8({0xD800}), UnicodeException, fromUtf16);
    EXPECT_THROW_MSG(ToUTF8({0x41, 0xD800}), UnicodeException, fromUtf16);
    EXPECT_THROW_MSG(ToUTF8({0xDC00, 0x41}), UnicodeException,
                     UnicodeText("Bad UTF16 - leading low surrogate", "hiUnit <= 0xDBFF",
                                 "orv::Uni::CodePoint_from_UTF16Nat_Surrogate", "1655"));
    // A lone continuation byte fails as malformed data rather than as an incomplete end, so only
    // the exception type is checked.
    EXPECT_THROW(ToUnits({0x80}), UnicodeException);
}

}  // namespace
}  // namespace orv
