/*
 * Tests the diagnostic Exception family: the exact what() layout and how the file path is cut to
 * its last component. It also covers how the line number and SignedDecimal print, printf-style
 * messages, the subclass names and extra value, catching through std::exception, and the platform
 * and architecture name lookups.
 */
#include "Common/Exception.h"

#include "tests/Common/DiagnosticText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace orv {
namespace {

using Common::BadAllocException;
using Common::Exception;
using Uni::UnicodeException;

// The arguments run condition, line, file, function, message, extra value. The expectation is
// written out in full rather than built with DiagnosticText, so the helper is itself checked
// against it.
TEST(DiagnosticExceptionTest, WhatIsTheNineLineLayout) {
    const Exception error("a < b", 42, "C:\\src\\Common\\Thing.cpp", "orv::Thing::Do", "It broke",
                          7);
    const std::string expected = std::string(
                                     "Exception: \n"
                                     "\t Message: It broke\n"
                                     "\t Conditional expression: a < b\n"
                                     "\t Version      : 11.9.0-ee437c04c2\n"
                                     "\t Platform     : ") +
                                 Common::GetPlatformName() +
                                 "\n"
                                 "\t Architecture : " +
                                 Common::GetArchitectureName() +
                                 "\n"
                                 "\t Filename     : Thing.cpp\n"
                                 "\t Function     : orv::Thing::Do\n"
                                 "\t Linenumber   : 42\n";
    EXPECT_EQ(expected, error.what());
    EXPECT_EQ(7u, error.ExtraValue());
    EXPECT_EQ("unspecified", std::string(error.GetName()));
}

// Slash and backslash both count as separators and the last one wins, whatever mix the path uses.
// A trailing separator or an empty path leaves an empty name.
TEST(DiagnosticExceptionTest, FilenameIsCutAfterTheLastSeparator) {
    struct Case {
        const char* file;
        const char* base;
    };
    const Case cases[] = {
        {"C:\\work\\Common\\AlignedBuffer.cpp", "AlignedBuffer.cpp"},
        {"/work/main/Common/UnicodeUtils.cpp", "UnicodeUtils.cpp"},
        {"C:\\work/Common\\mixed/Last.cpp", "Last.cpp"},
        {"C:/work\\Common/mixed\\Last.cpp", "Last.cpp"},
        {"NoSeparator.cpp", "NoSeparator.cpp"},
        {"ends/with/", ""},
        {"ends\\with\\", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const Exception error("cond", 1, c.file, "f", "m", 0);
        EXPECT_EQ(c.base, error.Filename()) << c.file;
        EXPECT_EQ(test::DiagnosticText("m", "cond", c.base, "f", "1"), error.what()) << c.file;
    }
}

// The unsigned line is printed as the 32-bit signed value of the same bits: 2147483648 becomes
// -2147483648 and 4294967295 becomes -1.
TEST(DiagnosticExceptionTest, LineIsPrintedAsSignedDecimal) {
    struct Case {
        UInt32 line;
        const char* digits;
    };
    const Case cases[] = {
        {0, "0"},
        {2147483647u, "2147483647"},
        {2147483648u, "-2147483648"},
        {2147483649u, "-2147483647"},
        {4294967295u, "-1"},
    };
    for (const Case& c : cases) {
        const Exception error("c", c.line, "f.cpp", "fn", "m", 0);
        EXPECT_EQ(test::DiagnosticText("m", "c", "f.cpp", "fn", c.digits), error.what());
    }
}

// The minimum is listed because its magnitude, 2147483648, does not fit in Int32, unlike that of
// every other value.
TEST(DiagnosticExceptionTest, SignedDecimalIsExactAtBothEndsOfTheRange) {
    struct Case {
        Int32 value;
        const char* digits;
    };
    const Case cases[] = {
        {0, "0"},
        {-1, "-1"},
        {9, "9"},
        {-10, "-10"},
        {std::numeric_limits<Int32>::max(), "2147483647"},
        {std::numeric_limits<Int32>::min(), "-2147483648"},
        {std::numeric_limits<Int32>::min() + 1, "-2147483647"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.digits, Common::SignedDecimal(c.value)) << c.digits;
    }
}

TEST(DiagnosticExceptionTest, FormattedConstructorFormatsTheMessage) {
    // The five-argument form leaves the extra value at 0, and an empty message still gives a
    // Message line with nothing after it.
    const Exception empty("buf", 108, "x/UStringImpl.cpp", "fn", "");
    EXPECT_EQ(test::DiagnosticText("", "buf", "UStringImpl.cpp", "fn", "108"), empty.what());
    EXPECT_EQ(0u, empty.ExtraValue());

    // The arguments after the message fill its printf-style conversions: a %s, a negative %d and a
    // %u.
    const Exception formatted("c", 5, "f.cpp", "fn", "%s has %d of %u", "list", -3, 9u);
    EXPECT_EQ("list has -3 of 9", formatted.Message());

    // A long message is not cut at any internal buffer size.
    const std::string longText(5000, 'y');
    const Exception longOne("c", 5, "f.cpp", "fn", "%s!", longText.c_str());
    EXPECT_EQ(longText + "!", longOne.Message());
}

// Only GetName differs between the subclasses. The sixth argument comes back as ExtraValue, here
// 4096 for the bad allocation.
TEST(DiagnosticExceptionTest, SubclassesShareTheTextAndDifferOnlyInName) {
    const BadAllocException badAlloc("c", 9, "dir/a.cpp", "fn", "msg", 4096);
    const UnicodeException unicode("c", 9, "dir/a.cpp", "fn", "msg", 0);
    const std::string text = test::DiagnosticText("msg", "c", "a.cpp", "fn", "9");
    EXPECT_EQ(text, badAlloc.what());
    EXPECT_EQ(text, unicode.what());
    EXPECT_EQ("BadAllocException", std::string(badAlloc.GetName()));
    EXPECT_EQ("UnicodeException", std::string(unicode.GetName()));
    EXPECT_EQ(4096u, badAlloc.ExtraValue());
}

// Throwing by value and catching as std::exception must keep the full object: dynamic_cast still
// finds the Exception, its name is the subclass's, and a copy keeps the text.
TEST(DiagnosticExceptionTest, ThrownByValueAndCaughtAsStdExceptionKeepsTextAndName) {
    const std::string text = test::DiagnosticText("msg", "c", "b.cpp", "fn", "3");
    try {
        throw UnicodeException("c", 3, "/a/b.cpp", "fn", "msg", 0);
    } catch (const std::exception& caught) {
        EXPECT_EQ(text, caught.what());
        const auto* diagnostic = dynamic_cast<const Exception*>(&caught);
        ASSERT_NE(nullptr, diagnostic);
        EXPECT_EQ("UnicodeException", std::string(diagnostic->GetName()));
        const Exception copy(*diagnostic);
        EXPECT_EQ(text, copy.what());
    }
}

// On other platforms this test checks nothing.
TEST(BuildDescriptionTest, PlatformNamesTheBuildPlatform) {
#ifdef _WIN32
    EXPECT_STREQ("Windows", Common::GetPlatformName());
#elif defined(__linux__)
    EXPECT_STREQ("Linux", Common::GetPlatformName());
#endif
}

// Only ids 1, 2, 4 and 8 have names; 0, 3, 16 and the all-ones value all fall back to unknown
// Arch. An x86-64 build must report id 2.
TEST(BuildDescriptionTest, ArchitectureTableAndThisBuild) {
    struct Case {
        UInt32 id;
        const char* name;
    };
    const Case cases[] = {{0, "unknown Arch"},  {1, "x86"},
                          {2, "AMD64"},         {3, "unknown Arch"},
                          {4, "Arm"},           {8, "Emscripten"},
                          {16, "unknown Arch"}, {0xFFFFFFFFu, "unknown Arch"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(c.name, Common::ArchitectureNameForId(c.id)) << c.id;
    }
#if defined(__x86_64__) || defined(_M_X64)
    EXPECT_EQ(2u, Common::GetArchitectureId());
    EXPECT_STREQ("AMD64", Common::GetArchitectureName());
#endif
}

}  // namespace
}  // namespace orv
