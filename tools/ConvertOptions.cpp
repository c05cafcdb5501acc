/*
 * Parses ocr-result-convert's command line into ConvertOptions in one pass. Each argument is first
 * matched against the converter's own options, then offered to TakeConventionOption, and any other
 * argument not starting with '-' is kept as a RESULT path in the order given. Values are checked
 * as they are read, so the first bad one stops parsing with std::invalid_argument. The required
 * options are checked only after the loop, and not at all when --help or --version was given.
 */
#include "tools/ConvertOptions.h"

#include <charconv>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "tools/OptionValue.h"
#include "tools/WorkerLimits.h"

namespace orv::tools {

// kConventionUsage is a constant pointer to a string literal and so is constant-initialized; it is
// ready before this string is built at dynamic initialization.
const std::string kConvertUsage =
    std::string(
        "usage: ocr-result-convert RESULT... --to pdf|hocr|alto --input INPUT -o OUTPUT\n"
        "                          [--dpi N] [--lang \"eng deu\"] [--page-coords] [--scale S]\n"
        "                          [--scale-w S] [--scale-h S] [--job JOB]\n"
        "Writes the results of the pages of INPUT, the image, multi-page TIFF or PDF they were\n"
        "read from, as one searchable PDF (INPUT's pages with their words in an invisible text\n"
        "layer), hOCR or ALTO file. Give one RESULT per page in page order, and - for a page\n"
        "that was not read: it keeps its image without text. PDF pages are taken as rendered at\n"
        "--dpi (default 300), as ocr-batch renders them; --dpi also replaces an image's own\n"
        "resolution, as it does for ocr-make-job. --lang names the results' languages as the job\n"
        "did (default eng); hOCR and ALTO state the first.\n") +
    kConventionUsage;

namespace {

// Being [[noreturn]], Fail may end ParseFormat and LanguageTag without a return statement.
[[noreturn]] void Fail(const std::string& message) {
    throw std::invalid_argument(message);
}

ConvertFormat ParseFormat(const std::string& text) {
    static const std::pair<const char*, ConvertFormat> kFormats[] = {
        {"pdf", ConvertFormat::kPdf},
        {"hocr", ConvertFormat::kHocr},
        {"alto", ConvertFormat::kAlto},
    };
    // The match is exact and case-sensitive, so "PDF" is refused.
    for (const auto& [name, format] : kFormats) {
        if (text == name) {
            return format;
        }
    }
    Fail("--to needs pdf, hocr or alto, not \"" + text + "\"");
}

// The engine reads pages of these resolutions only, so results exist for no other.
int ParseDpi(const std::string& text) {
    int dpi = 0;
    // from_chars takes no leading '+' or space, and the end check refuses "300dpi", where parsing
    // stops after the digits.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), dpi);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        dpi < kMinDpi || dpi > kMaxDpi) {
        Fail("--dpi needs a whole number from " + std::to_string(kMinDpi) + " to " +
             std::to_string(kMaxDpi) + ", not \"" + text + "\"");
    }
    return dpi;
}

// The BCP 47 tag of the first language code the job takes ("osd" is no language).
std::string LanguageTag(const std::string& codes) {
    static const std::pair<const char*, const char*> kTags[] = {
        {"eng", "en"}, {"deu", "de"}, {"fra", "fr"}, {"spa", "es"},          {"ita", "it"},
        {"rus", "ru"}, {"jpn", "ja"}, {"kor", "ko"}, {"chi_sim", "zh-Hans"}, {"chi_tra", "zh-Hant"},
    };
    // The codes are split on whitespace, and the tag of the first code other than osd is returned:
    // "osd deu eng" gives "de". Codes after the first known one are never looked at, so "eng xyz"
    // gives "en", while "xyz eng" fails.
    std::istringstream words(codes);
    for (std::string code; words >> code;) {
        if (code == "osd") {
            continue;
        }
        for (const auto& [known, tag] : kTags) {
            if (code == known) {
                return tag;
            }
        }
        Fail("--lang: unknown language code \"" + code + "\"");
    }
    // This is reached only when the text is empty, holds only whitespace, or holds only osd.
    Fail("--lang names no language: \"" + codes + "\"");
}

}  // namespace

ConvertOptions ParseConvertArguments(const std::vector<std::string>& args) {
    ConvertOptions options;
    bool formatGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // OptionValue is given i by reference, so an option's value is read from the next
        // argument.
        const auto value = [&]() -> const std::string& { return OptionValue(args, i); };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--to") {
            options.format = ParseFormat(value());
            formatGiven = true;
        } else if (arg == "--input") {
            options.input = value();
        } else if (arg == "-o") {
            options.output = value();
        } else if (arg == "--dpi") {
            options.dpi = ParseDpi(value());
        } else if (arg == "--lang") {
            options.languageTag = LanguageTag(value());
        } else if (TakeConventionOption(args, i, options.conventions)) {
            continue;
        } else if (arg.size() > 1 && arg[0] == '-') {
            Fail("unknown option \"" + arg + "\"");
        } else {
            options.results.push_back(arg);
        }
    }
    // --help or --version skips only the checks below; a bad value met in the loop has already
    // thrown.
    if (options.help || options.version) {
        return options;
    }
    if (!formatGiven) {
        Fail("no format given (--to pdf, --to hocr or --to alto)");
    }
    if (options.input.empty()) {
        Fail("no input given (--input INPUT, the document the results were read from)");
    }
    if (options.output.empty()) {
        Fail("no output given (-o OUTPUT)");
    }
    if (options.results.empty()) {
        Fail("no RESULT given");
    }
    // Checked last, so a missing format, input, output or RESULT is reported before a clash
    // between --job and the convention options.
    CheckConventionOptions(options.conventions);
    return options;
}

}  // namespace orv::tools
