/*
 * Checks how UString turns byte buffers into UTF-16 units for each UStringEncoding value, and how
 * it behaves as a byte view, as a wide string and as a value. Each case builds a UString and reads
 * its units through UnitsOf, which also requires a zero unit after the last one. A parameterized
 * table drives the per-encoding cases. PrintTo and the instantiation's name generator name each
 * case by AssignCase::name. Error cases compare the whole diagnostic text of the exception,
 * including the function that raised it.
 */
#include "Common/UStringImpl.h"

#include "Common/Exception.h"
#include "tests/Common/DiagnosticText.h"
#include "tests/support/ExpectThrowMsg.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace orv {
namespace {

using Units = std::vector<UInt16>;

// Copies exactly Length() units, so zero units inside the text are kept. The expectation checks
// the terminator at index Length() without making it part of the result.
Units UnitsOf(const UString& text) {
    EXPECT_EQ(0, text.Units()[text.Length()]) << "missing NUL terminator";
    return Units(text.Units(), text.Units() + text.Length());
}

Units UnitsOfAscii(const std::string& text) {
    return Units(text.begin(), text.end());
}

// One decoding case. The bytes are a std::string so that embedded zeros survive, and units holds
// the expected result without the terminator.
struct AssignCase {
    const char* name;
    std::string bytes;
    UStringEncoding encoding;
    Units units;
};

void PrintTo(const AssignCase& c, std::ostream* os) {
    *os << c.name;
}

class UStringAssignTest : public ::testing::TestWithParam<AssignCase> {};

TEST_P(UStringAssignTest, BytesBecomeUnits) {
    const AssignCase& c = GetParam();
    // The full input length is passed, yet a zero byte still ends decoding while Length() stays
    // the input's length. So "AB\0C" as WinAnsi gives 41 42 0 0, and UTF16BE 00 41 00 00 00 42
    // gives 41 0 0.
    const UString text(c.bytes.data(), static_cast<int>(c.bytes.size()), c.encoding);
    EXPECT_EQ(c.units, UnitsOf(text));
}

// A leading FE FF (or, for PDFText, FF FE or a complete EF BB BF) picks the byte order or UTF-8
// and produces no unit. PDFText without a full mark decodes as PDFDoc, and an odd trailing UTF-16
// byte is dropped. EscapedUTF8 decodes valid input and doubles each backslash that is followed by
// x. If any byte is invalid, such as a zero, an encoded surrogate or a cut sequence, it keeps
// ASCII bytes, writes each byte above 0x7F as \x and two hex digits, and still doubles
// backslash-x.
const AssignCase kAssignCases[] = {
    {"Utf8TwoBytes", "\xC3\xA9", UStringEncoding::UTF8, {0xE9}},
    {"Utf8FourBytes", "\xF0\x9F\x98\x80", UStringEncoding::UTF8, {0xD83D, 0xDE00}},
    {"WinAnsiLatin", "\xE9", UStringEncoding::WinAnsi, {0xE9}},
    {"WinAnsiEuro", "\x80", UStringEncoding::WinAnsi, {0x20AC}},
    {"WinAnsiUndefined",
     "\x81\x8D\x8F\x90\x9D",
     UStringEncoding::WinAnsi,
     {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {"WinAnsiStopsAtZero", std::string("AB\0C", 4), UStringEncoding::WinAnsi, {0x41, 0x42, 0, 0}},
    {"PDFDocBullet", "\x80", UStringEncoding::PDFDoc, {0x2022}},
    {"PDFDocUndefined", "\x7F\xAD", UStringEncoding::PDFDoc, {0xFFFD, 0xFFFD}},
    {"PDFDocStopsAtZero", std::string("\x18\0\x18", 3), UStringEncoding::PDFDoc, {0x02D8, 0, 0}},
    {"AsciiKeepsHighBytes", "A\xFF\x80", UStringEncoding::Ascii, {0x41, 0xFF, 0x80}},
    {"RawAsAscii", "A\xFF", UStringEncoding::Raw, {0x41, 0xFF}},
    {"Utf16BeWithMark",
     std::string("\xFE\xFF\x00\x41\x20\xAC", 6),
     UStringEncoding::UTF16BE,
     {0x41, 0x20AC}},
    {"Utf16BeWithoutMark", std::string("\x00\x41", 2), UStringEncoding::UTF16BE, {0x41}},
    {"Utf16BeOddLength", std::string("\x00\x41\x00", 3), UStringEncoding::UTF16BE, {0x41}},
    {"Utf16BeStopsAtZero",
     std::string("\x00\x41\x00\x00\x00\x42", 6),
     UStringEncoding::UTF16BE,
     {0x41, 0, 0}},
    {"Utf16BeMarkOnly", "\xFE\xFF", UStringEncoding::UTF16BE, {}},
    {"PDFTextBigEndian", std::string("\xFE\xFF\x00\x41", 4), UStringEncoding::PDFText, {0x41}},
    {"PDFTextLittleEndian",
     std::string("\xFF\xFE\x41\x00\xAC\x20", 6),
     UStringEncoding::PDFText,
     {0x41, 0x20AC}},
    {"PDFTextUtf8", "\xEF\xBB\xBF\xC3\xA9", UStringEncoding::PDFText, {0xE9}},
    {"PDFTextWithoutMark", "\x80\x41", UStringEncoding::PDFText, {0x2022, 0x41}},
    {"PDFTextSingleByte", "\xFE", UStringEncoding::PDFText, {0xFE}},
    {"PDFTextShortUtf8Mark", "\xEF\xBB", UStringEncoding::PDFText, {0xEF, 0xBB}},
    {"EscapedInvalidByte", "A\xFF", UStringEncoding::EscapedUTF8, UnitsOfAscii("A\\xFF")},
    {"EscapedValidDoublesBackslash", "a\\xb", UStringEncoding::EscapedUTF8,
     UnitsOfAscii("a\\\\xb")},
    {"EscapedValidKeepsOtherBackslashes", "\\n\\", UStringEncoding::EscapedUTF8,
     UnitsOfAscii("\\n\\")},
    {"EscapedValidDecodes", "\xC3\xA9\\x", UStringEncoding::EscapedUTF8, {0xE9, '\\', '\\', 'x'}},
    {"EscapedInvalidDoublesBackslashToo", "\\x\xFF", UStringEncoding::EscapedUTF8,
     UnitsOfAscii("\\\\x\\xFF")},
    {"EscapedZeroByteIsNotValidUtf8", std::string("\xC3\xA9\0", 3), UStringEncoding::EscapedUTF8,
     UnitsOfAscii(std::string("\\xC3\\xA9\0", 9))},
    {"EscapedSurrogateIsShownNotRaised", "\xED\xA0\x80", UStringEncoding::EscapedUTF8,
     UnitsOfAscii("\\xED\\xA0\\x80")},
    {"EscapedTruncatedSequence", "a\xE2\x82", UStringEncoding::EscapedUTF8,
     UnitsOfAscii("a\\xE2\\x82")},
    {"UnknownEncodingIsEmpty", "abc", static_cast<UStringEncoding>(9), {}},
};

INSTANTIATE_TEST_SUITE_P(Encodings, UStringAssignTest, ::testing::ValuesIn(kAssignCases),
                         [](const ::testing::TestParamInfo<AssignCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

// Each of the 100 rounds adds 4 bytes: backslash and x become three units and the two-byte é
// becomes one. That makes 400 units read from a NUL-terminated input, since the length is -1.
TEST(UStringTest, EscapedTextLongerThanInlineStorage) {
    std::string bytes;
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        bytes += "\\x\xC3\xA9";
        expected += "\\\\x";
    }
    const Units units = UnitsOf(UString(bytes.data(), -1, UStringEncoding::EscapedUTF8));
    Units expectedUnits;
    for (int i = 0; i < 100; ++i) {
        expectedUnits.insert(expectedUnits.end(), {'\\', '\\', 'x', 0xE9});
    }
    EXPECT_EQ(expectedUnits, units);
}

// The pointer is reachable only out of bounds, so every encoding from 0 to 8 must return an empty,
// terminated text before touching the buffer.
TEST(UStringTest, ZeroLengthIsEmptyWithoutReadingTheBuffer) {
    const char bytes[1] = {'\x80'};
    const char* const pastEnd = bytes + 1;  // reading it would be out of bounds
    for (int encoding = 0; encoding <= 8; ++encoding) {
        const UString text(pastEnd, 0, static_cast<UStringEncoding>(encoding));
        EXPECT_EQ(0u, text.Length()) << encoding;
        EXPECT_EQ(0, text.Units()[0]);
    }
}

// Any negative length, not only -1, means the input runs to its first zero byte. So -5 on a
// two-byte literal yields one unit, and nothing after the embedded zero is read.
TEST(UStringTest, NegativeLengthMeansNulTerminated) {
    EXPECT_EQ(UnitsOfAscii("abc"), UnitsOf(UString("abc\0def", -1, UStringEncoding::Ascii)));
    EXPECT_EQ(Units({0xE9}), UnitsOf(UString("\xC3\xA9", -5, UStringEncoding::UTF8)));
    EXPECT_EQ(Units({}), UnitsOf(UString("", -1, UStringEncoding::WinAnsi)));
}

// A null buffer raises a Common::Exception naming the buffer check. When a target is assigned
// directly, the target is emptied and the exception's name is reported as unspecified.
TEST(UStringTest, NullBufferRaisesThePlainDiagnostic) {
    const std::string text = test::DiagnosticText("", "buf", "UStringImpl.cpp",
                                                  "orv::IMPL_ORV_UStringAssignAscii", "108");
    EXPECT_THROW_MSG(UString(nullptr, 3, UStringEncoding::UTF8), Common::Exception, text);
    UString target("kept", 4, UStringEncoding::Ascii);
    try {
        IMPL_ORV_UStringAssignAscii(target, nullptr, -1, UStringEncoding::WinAnsi);
        FAIL() << "no exception";
    } catch (const Common::Exception& error) {
        EXPECT_STREQ("unspecified", error.GetName());
        EXPECT_EQ(0u, target.Length());  // cleared before the check
    }
}

// Both UTF-8 constructors let the Uni::UnicodeException from ToUTF16Native through unchanged. The
// input ends with two bytes of a three-byte sequence.
TEST(UStringTest, MalformedUtf8PassesTheUnicodeErrorThrough) {
    const std::string text =
        test::DiagnosticText("Incomplete Unicode at end of string", "writeCount>0",
                             "UnicodeUtils.cpp", "orv::Uni::ToUTF16Native", "1167");
    EXPECT_THROW_MSG(UString("ab\xE2\x82", 4, UStringEncoding::UTF8), Uni::UnicodeException, text);
    EXPECT_THROW_MSG(UString("ab\xE2\x82", size_t{4}), Uni::UnicodeException, text);
}

TEST(UStringTest, ByteViewDecodesUtf8AndNullIsEmpty) {
    EXPECT_EQ(Units({0x41, 0xE9}), UnitsOf(UString("A\xC3\xA9", size_t{3})));
    EXPECT_EQ(Units({}), UnitsOf(UString(nullptr, size_t{5})));
    EXPECT_EQ(Units({0x41, 0, 0x42}), UnitsOf(UString("A\0B", size_t{3})));
}

// U+1F600 is above U+FFFF, so it is stored as the pair D83D DE00. The round trip must hold whether
// the platform's wchar_t keeps the pair or the joined code point.
TEST(UStringTest, WideStringRoundTrip) {
    const std::wstring wide = L"A\u00E9\U0001F600\u20AC";
    const UString text(wide);
    EXPECT_EQ(Units({0x41, 0xE9, 0xD83D, 0xDE00, 0x20AC}), UnitsOf(text));
    EXPECT_EQ(wide, text.ToWString());
    EXPECT_EQ("A\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC", text.ToUTF8String());
    EXPECT_EQ(wide, UString(text.ToUTF8String().data(), text.ToUTF8String().size()).ToWString());
}

// Lone surrogates are neither rejected nor replaced. Each one stays a separate wchar_t and comes
// back as the same unit.
TEST(UStringTest, WideStringKeepsLoneSurrogatesAsUnits) {
    const UInt16 units[] = {0xD800, 0x41, 0xDC00};
    const UString text = UString::FromUnits(units, 3);
    const std::wstring wide = text.ToWString();
    ASSERT_EQ(3u, wide.size());
    EXPECT_EQ(0xD800u, static_cast<UInt32>(wide[0]));
    EXPECT_EQ(0xDC00u, static_cast<UInt32>(wide[2]));
    EXPECT_EQ(Units({0xD800, 0x41, 0xDC00}), UnitsOf(UString(wide)));
}

#ifndef _WIN32
// Excluded on Windows, where wchar_t cannot hold 0x110000, one past the last code point.
TEST(UStringTest, WideCharacterBeyondUnicodeIsRefused) {
    const std::wstring wide(1, static_cast<wchar_t>(0x110000));
    EXPECT_THROW_MSG(UString{wide}, Uni::UnicodeException,
                     test::DiagnosticText("UTF32 codepoint is out of range", "cpIn <= 0x10FFFF",
                                          "UnicodeUtils.cpp",
                                          "orv::Uni::CodePoint_to_UTF16Nat_Surrogate", "1600"));
}
#endif

// Copies and moves compare equal to their source and leave it intact. A default UString equals one
// built from zero bytes and is Empty.
TEST(UStringTest, ValueSemantics) {
    const UString original("path/\xC3\xA9", size_t{7});
    UString copy = original;
    EXPECT_EQ(original, copy);
    UString moved = std::move(copy);
    EXPECT_EQ(original, moved);
    EXPECT_NE(original, UString());
    moved = UString("other", size_t{5});
    EXPECT_NE(original, moved);
    EXPECT_EQ(UnitsOfAscii("path/"), Units(original.Units(), original.Units() + 5));
    EXPECT_EQ(UString(), UString("", size_t{0}));
    EXPECT_TRUE(UString().Empty());
    EXPECT_EQ("", UString().ToUTF8String());
}

}  // namespace
}  // namespace orv
