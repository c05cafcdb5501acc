/*
 * Checks ParseConvertArguments, which turns the converter's argument list into ConvertOptions:
 * positional results in order, with "-" kept for a page that was not read, plus the format, input,
 * output, dpi, language tag and coordinate convention. Every mistake must throw
 * std::invalid_argument with one exact message.
 */
#include "tools/ConvertOptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ExpectThrowMsg.h"

namespace orv::tools {
namespace {

using Args = std::vector<std::string>;

// Returns the smallest accepted argument list, whose second result is "-", followed by extra.
// Extras go last, so a positional like "p3.json" placed after the options still counts as a third
// result.
Args WithRequired(Args extra) {
    Args args{"p1.json", "-", "--to", "alto", "--input", "doc.pdf", "-o", "doc.alto.xml"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

TEST(ConvertOptionsTest, ReadsResultsInOrderWithTheUnreadPageAndEveryOption) {
    const ConvertOptions options = ParseConvertArguments(WithRequired(
        {"p3.json", "--dpi", "150", "--lang", "osd chi_tra eng", "--page-coords", "--scale", "2"}));
    EXPECT_EQ((Args{"p1.json", "-", "p3.json"}), options.results);
    EXPECT_EQ(ConvertFormat::kAlto, options.format);
    EXPECT_EQ("doc.pdf", options.input);
    EXPECT_EQ("doc.alto.xml", options.output);
    EXPECT_EQ(150, options.dpi.value_or(0));
    EXPECT_EQ("zh-Hant", options.languageTag);
    EXPECT_TRUE(options.conventions.convention.pageCoords);
    // A single --scale sets both scaleW and scaleH.
    EXPECT_EQ(2.0, options.conventions.convention.scaleW);
    EXPECT_EQ(2.0, options.conventions.convention.scaleH);
}

TEST(ConvertOptionsTest, DefaultsAreThoseOfOcrBatch) {
    const ConvertOptions options = ParseConvertArguments(WithRequired({}));
    EXPECT_FALSE(options.dpi.has_value());
    EXPECT_EQ("en", options.languageTag);
    EXPECT_FALSE(options.conventions.convention.pageCoords);
    EXPECT_EQ(1.0, options.conventions.convention.scaleW);
    EXPECT_TRUE(options.conventions.job.empty());
    // pdf and hocr are checked here with one result and no "-"; alto is already covered by
    // WithRequired.
    for (const auto& [name, format] :
         {std::pair{"pdf", ConvertFormat::kPdf}, std::pair{"hocr", ConvertFormat::kHocr}}) {
        EXPECT_EQ(
            format,
            ParseConvertArguments({"r.json", "--to", name, "--input", "i", "-o", "o"}).format);
    }
}

TEST(ConvertOptionsTest, MistakesAreOneClearMessage) {
    // "71" falls below the 72 minimum and "300x" has trailing characters, so both fail on dpi.
    // --job conflicts with --scale because the job file carries the convention itself. A trailing
    // "--input" has no value after it.
    const struct {
        Args args;
        const char* message;
    } cases[] = {
        {{"r.json", "--input", "i", "-o", "o"},
         "no format given (--to pdf, --to hocr or --to alto)"},
        {{"r.json", "--to", "djvu", "--input", "i", "-o", "o"},
         "--to needs pdf, hocr or alto, not \"djvu\""},
        {{"r.json", "--to", "pdf", "-o", "o"},
         "no input given (--input INPUT, the document the results were read from)"},
        {{"r.json", "--to", "pdf", "--input", "i"}, "no output given (-o OUTPUT)"},
        {{"--to", "pdf", "--input", "i", "-o", "o"}, "no RESULT given"},
        {WithRequired({"--dpi", "71"}), "--dpi needs a whole number from 72 to 1200, not \"71\""},
        {WithRequired({"--dpi", "300x"}),
         "--dpi needs a whole number from 72 to 1200, not \"300x\""},
        {WithRequired({"--lang", "klingon"}), "--lang: unknown language code \"klingon\""},
        {WithRequired({"--lang", " osd "}), "--lang names no language: \" osd \""},
        {WithRequired({"--scale", "0"}),
         "--scale needs a decimal number greater than 0, not \"0\""},
        {WithRequired({"--job", "j.json", "--scale", "2"}),
         "--job already says how the result was made; leave out --page-coords and --scale"},
        {WithRequired({"--input"}), "--input needs a value"},
        {WithRequired({"--pages"}), "unknown option \"--pages\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_THROW_MSG(ParseConvertArguments(c.args), std::invalid_argument, c.message);
    }
}

}  // namespace
}  // namespace orv::tools
