/*
 * Tests ParseMakeJobArguments, which turns the job maker's command-line words into a
 * MakeJobOptions. Options and the two file arguments may come in any order, and some values are
 * normalised on the way in: dpi loses its plus sign and zone lists lose their blanks and trailing
 * comma. Every mistake throws std::invalid_argument with one fixed message, and the last test pins
 * each of those messages down exactly.
 */
#include "tools/MakeJobOptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ExpectThrowMsg.h"

namespace orv::tools {
namespace {

using Args = std::vector<std::string>;

// With no options every field keeps its default: no dpi, language "eng", empty zone lists, scale
// "1", and every flag off.
TEST(MakeJobOptionsTest, DefaultsWithOnlyImageAndFolder) {
    const MakeJobOptions options = ParseMakeJobArguments({"page.png", "out"});
    EXPECT_EQ("page.png", options.image);
    EXPECT_EQ("out", options.outDir);
    EXPECT_FALSE(options.dpi.has_value());
    EXPECT_EQ("eng", options.language);
    EXPECT_FALSE(options.useXml);
    EXPECT_FALSE(options.usePageCoords);
    EXPECT_FALSE(options.emitFloat);
    EXPECT_EQ("", options.textZones);
    EXPECT_EQ("", options.ignoreZones);
    EXPECT_EQ("1", options.scale);
    EXPECT_FALSE(options.help);
}

// Options may come before, between or after the file arguments; the first bare word becomes image
// and the second becomes outDir.
TEST(MakeJobOptionsTest, EveryOptionInAnyPosition) {
    const MakeJobOptions options =
        ParseMakeJobArguments({"--xml", "--dpi", "+150", "page.png", "--lang", "eng deu",
                               "--page-coords", "--float", "--text-zones", " 1, 2 ,3,4,", "out",
                               "--ignore-zones", "-5,+6,7,8,9,10,11,12", "--scale", "0.24"});
    EXPECT_EQ("page.png", options.image);
    EXPECT_EQ("out", options.outDir);
    // value_or(0) makes a missing dpi fail the comparison instead of throwing
    // std::bad_optional_access.
    EXPECT_EQ(150, options.dpi.value_or(0));
    EXPECT_EQ("eng deu", options.language);
    EXPECT_TRUE(options.useXml);
    EXPECT_TRUE(options.usePageCoords);
    EXPECT_TRUE(options.emitFloat);
    // Blanks around the numbers and the trailing comma are dropped, so " 1, 2 ,3,4," becomes
    // "1,2,3,4".
    EXPECT_EQ("1,2,3,4", options.textZones);
    // A minus sign is kept and a plus sign is dropped; the eight numbers make two zones of four.
    EXPECT_EQ("-5,6,7,8,9,10,11,12", options.ignoreZones);
    // The scale is kept as the text given, not turned into a number and printed back.
    EXPECT_EQ("0.24", options.scale);
}

// 72 and 1200 are the inclusive ends of the accepted dpi range; a name that starts with a dot is
// still a plain file name; without --name the name stays empty.
TEST(MakeJobOptionsTest, ResolutionLimitsAndAnOwnName) {
    EXPECT_EQ(72, ParseMakeJobArguments({"a", "b", "--dpi", "72"}).dpi.value_or(0));
    EXPECT_EQ(1200, ParseMakeJobArguments({"a", "b", "--dpi", "1200"}).dpi.value_or(0));
    EXPECT_EQ(".page", ParseMakeJobArguments({"a", "b", "--name", ".page"}).name);
    EXPECT_EQ("", ParseMakeJobArguments({"a", "b"}).name);
}

// page defaults to 1 with pageGiven false, so an explicit "--page 1" can be told apart from no
// --page; --count-pages takes the image as its only file argument.
TEST(MakeJobOptionsTest, PageOfATiffAndPageCount) {
    const MakeJobOptions paged = ParseMakeJobArguments({"scan.tif", "out", "--page", "3"});
    EXPECT_EQ(3, paged.page);
    EXPECT_TRUE(paged.pageGiven);
    const MakeJobOptions plain = ParseMakeJobArguments({"scan.tif", "out"});
    EXPECT_EQ(1, plain.page);
    EXPECT_FALSE(plain.pageGiven);
    const MakeJobOptions counting = ParseMakeJobArguments({"--count-pages", "scan.tif"});
    EXPECT_TRUE(counting.countPages);
    EXPECT_EQ("scan.tif", counting.image);
}

// An empty or all-blank zone list gives an empty string, not an error.
TEST(MakeJobOptionsTest, BlankZoneListsAreEmpty) {
    for (const std::string zones : {"", "   "}) {
        EXPECT_EQ("", ParseMakeJobArguments({"a", "b", "--text-zones", zones}).textZones);
    }
}

// --help and -h are accepted without IMAGE and OUTDIR, which every other call requires.
TEST(MakeJobOptionsTest, HelpNeedsNoFiles) {
    EXPECT_TRUE(ParseMakeJobArguments({"--help"}).help);
    EXPECT_TRUE(ParseMakeJobArguments({"-h"}).help);
}

// Each case pairs a command line with the exact message its std::invalid_argument must carry.
TEST(MakeJobOptionsTest, MistakesGetOneClearMessage) {
    const struct {
        Args args;
        const char* message;
    } cases[] = {
        {{}, "expected IMAGE and OUTDIR, got 0 file arguments"},
        {{"page.png"}, "expected IMAGE and OUTDIR, got 1 file arguments"},
        {{"a", "b", "c"}, "expected IMAGE and OUTDIR, got 3 file arguments"},
        {{"a", "b", "--bogus"}, "unknown option \"--bogus\""},
        {{"a", "b", "--dpi"}, "--dpi needs a value"},
        {{"a", "b", "--scale"}, "--scale needs a value"},
        {{"a", "b", "--page", "0"}, "--page needs a whole number from 1 to 2147483647, not \"0\""},
        {{"a", "b", "--page", "two"},
         "--page needs a whole number from 1 to 2147483647, not \"two\""},
        {{"--count-pages"}, "--count-pages expects IMAGE alone, got 0 file arguments"},
        {{"--count-pages", "a", "b"}, "--count-pages expects IMAGE alone, got 2 file arguments"},
        // the worker's range, so that it never refuses a job that was made for it
        {{"a", "b", "--dpi", "71"}, "--dpi needs a whole number from 72 to 1200, not \"71\""},
        {{"a", "b", "--dpi", "1201"}, "--dpi needs a whole number from 72 to 1200, not \"1201\""},
        {{"a", "b", "--dpi", "0"}, "--dpi needs a whole number from 72 to 1200, not \"0\""},
        {{"a", "b", "--dpi", "-300"}, "--dpi needs a whole number from 72 to 1200, not \"-300\""},
        {{"a", "b", "--dpi", "300dpi"},
         "--dpi needs a whole number from 72 to 1200, not \"300dpi\""},
        {{"a", "b", "--dpi", "2147483648"},
         "--dpi needs a whole number from 72 to 1200, not \"2147483648\""},
        {{"a", "b", "--dpi", "+-3"}, "--dpi needs a whole number from 72 to 1200, not \"+-3\""},
        {{"a", "b", "--name"}, "--name needs a value"},
        {{"a", "b", "--name", ""}, "--name needs a file name without a folder, not \"\""},
        {{"a", "b", "--name", "x/y"}, "--name needs a file name without a folder, not \"x/y\""},
        {{"a", "b", "--name", ".."}, "--name needs a file name without a folder, not \"..\""},
        {{"a", "b", "--name", "."}, "--name needs a file name without a folder, not \".\""},
        {{"a", "b", "--scale", "0"}, "--scale needs a decimal number greater than 0, not \"0\""},
        {{"a", "b", "--scale", "-1"}, "--scale needs a decimal number greater than 0, not \"-1\""},
        {{"a", "b", "--scale", "1 "}, "--scale needs a decimal number greater than 0, not \"1 \""},
        {{"a", "b", "--scale", "inf"},
         "--scale needs a decimal number greater than 0, not \"inf\""},
        {{"a", "b", "--scale", "nan"},
         "--scale needs a decimal number greater than 0, not \"nan\""},
        {{"a", "b", "--scale", ""}, "--scale needs a decimal number greater than 0, not \"\""},
        {{"a", "b", "--text-zones", "1,2,3"},
         "--text-zones needs four numbers (x,y,w,h) per zone, not 3"},
        {{"a", "b", "--ignore-zones", "1,,2,3,4"},
         "--ignore-zones needs whole numbers separated by commas, not \"1,,2,3,4\""},
        {{"a", "b", "--text-zones", "1;2;3;4"},
         "--text-zones needs whole numbers separated by commas, not \"1;2;3;4\""},
        {{"a", "b", "--text-zones", "1,2,3,4x"},
         "--text-zones needs whole numbers separated by commas, not \"1,2,3,4x\""},
        {{"a", "b", "--text-zones", "1,2,3,99999999999"},
         "--text-zones needs whole numbers separated by commas, not \"1,2,3,99999999999\""},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so a single run reports
    // every wrong message.
    for (const auto& c : cases) {
        EXPECT_THROW_MSG(ParseMakeJobArguments(c.args), std::invalid_argument, c.message);
    }
}

}  // namespace
}  // namespace orv::tools
