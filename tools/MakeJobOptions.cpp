/*
 * Parses the ocr-make-job arguments into MakeJobOptions in one pass. Each option that takes a
 * value gets it through the value lambda and checks it with its own parser, and every refusal
 * throws std::invalid_argument through Fail. Words that are not options are collected and checked
 * for their count only after the loop, so --help or --version cancels those checks but not the
 * checks on option values. A zone list is rewritten in a normalised form, while --scale is kept as
 * the text given.
 */
#include "tools/MakeJobOptions.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "tools/WorkerLimits.h"

namespace orv::tools {

const char* const kMakeJobUsage =
    "usage: ocr-make-job IMAGE OUTDIR [--dpi N] [--lang \"eng deu\"] [--xml] [--page-coords]\n"
    "                    [--float] [--text-zones \"x,y,w,h,...\"] [--ignore-zones \"...\"]\n"
    "                    [--scale S] [--page N] [--name NAME]\n"
    "       ocr-make-job --count-pages IMAGE\n"
    "Writes OUTDIR/NAME.raw and OUTDIR/NAME.job.json for the OCR worker and prints the job\n"
    "file's path. NAME is --name, else the image's file name without its extension, followed by\n"
    "-pN when --page N picks a page of a multi-page TIFF. --count-pages prints how many pages\n"
    "IMAGE holds.\n";

namespace {

#ifdef _WIN32
// On Windows a backslash separates folders as well as a slash, so --name refuses both.
constexpr const char* kFolderSeparators = "/\\";
#else
constexpr const char* kFolderSeparators = "/";
#endif

[[noreturn]] void Fail(const std::string& message) {
    throw std::invalid_argument(message);
}

// Trims only the space character, not tabs. Example: "  12 " becomes "12", and text of blanks only
// becomes empty.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool ParseInt(std::string_view text, int& value) {
    // Drops one leading plus sign unless a minus follows, so "+7" reads as 7 while "+-5" and a
    // lone "+" still fail.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);  // from_chars takes no plus sign
    }
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // All of the text must be used: "12x" fails, and a value outside int fails with
    // result_out_of_range.
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

int ParsePage(const std::string& text) {
    int page = 0;
    // Accepts pages 1 to INT_MAX; "0" and negative numbers are refused.
    if (!ParseInt(text, page) || page < 1) {
        Fail("--page needs a whole number from 1 to " + std::to_string(INT_MAX) + ", not \"" +
             text + "\"");
    }
    return page;
}

// The worker refuses any other resolution, after the bitmap has been written.
int ParseDpi(const std::string& text) {
    int dpi = 0;
    if (!ParseInt(text, dpi) || dpi < kMinDpi || dpi > kMaxDpi) {
        Fail("--dpi needs a whole number from " + std::to_string(kMinDpi) + " to " +
             std::to_string(kMaxDpi) + ", not \"" + text + "\"");
    }
    return dpi;
}

// A file name of its own: it must not lead into another folder.
std::string ParseName(const std::string& text) {
    // Empty, "." and ".." are refused because they would name the output folder or its parent
    // rather than a file in it.
    if (text.empty() || text == "." || text == ".." ||
        text.find_first_of(kFolderSeparators) != std::string::npos) {
        Fail("--name needs a file name without a folder, not \"" + text + "\"");
    }
    return text;
}

std::string ParseScale(const std::string& text) {
    double scale = 0.0;
    // from_chars reads without regard to the locale and takes no leading plus sign; "inf" and
    // "nan" parse but fail isfinite. The text is returned unchanged, so the job carries exactly
    // what was typed, such as "1e-3".
    const auto result = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(scale) || scale <= 0.0) {
        Fail("--scale needs a decimal number greater than 0, not \"" + text + "\"");
    }
    return text;
}

// Accepts what the worker accepts in its simplest form (integers, commas, blanks around them)
// and writes it back as plain comma-separated integers.
std::string ParseZones(const std::string& option, const std::string& text) {
    std::string normalised;
    std::size_t count = 0;
    // Empty or all-blank text gives an empty list with count 0, which passes the four-per-zone
    // check.
    if (!Trim(text).empty()) {
        std::string_view rest = text;
        while (true) {
            const auto comma = rest.find(',');
            int value = 0;
            // Each field between commas is trimmed and must be one integer; substr with npos takes
            // the rest. An empty field, as in "1,,2", fails.
            if (!ParseInt(Trim(rest.substr(0, comma)), value)) {
                Fail(option + " needs whole numbers separated by commas, not \"" + text + "\"");
            }
            // Example: " 1, +2 ,003,4," becomes "1,2,3,4" with count 4, since each value is
            // written back by to_string.
            normalised += (count++ == 0 ? "" : ",") + std::to_string(value);
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
            // Only a single trailing comma is allowed: in "1,2,3,4,," the rest after the first
            // trailing comma is ",", which is not blank, so the next pass meets an empty field and
            // fails.
            if (Trim(rest).empty()) {
                break;  // one trailing comma, as the worker allows
            }
        }
    }
    // Four numbers make one zone, so the count must be a multiple of four.
    if (count % 4 != 0) {
        Fail(option + " needs four numbers (x,y,w,h) per zone, not " + std::to_string(count));
    }
    return normalised;
}

}  // namespace

MakeJobOptions ParseMakeJobArguments(const std::vector<std::string>& args) {
    MakeJobOptions options;
    std::vector<std::string> positional;
    // An option given twice keeps its last value, and every value is checked as it is read.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The next argument is always taken as the value, even when it starts with a dash, and i
        // moves past it so the loop does not read it again as an option.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                Fail(arg + " needs a value");
            }
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--dpi") {
            options.dpi = ParseDpi(value());
        } else if (arg == "--lang") {
            options.language = value();
        } else if (arg == "--xml") {
            options.useXml = true;
        } else if (arg == "--page-coords") {
            options.usePageCoords = true;
        } else if (arg == "--float") {
            options.emitFloat = true;
        } else if (arg == "--text-zones") {
            options.textZones = ParseZones(arg, value());
        } else if (arg == "--ignore-zones") {
            options.ignoreZones = ParseZones(arg, value());
        } else if (arg == "--scale") {
            options.scale = ParseScale(value());
        } else if (arg == "--page") {
            options.page = ParsePage(value());
            options.pageGiven = true;
        } else if (arg == "--name") {
            options.name = ParseName(value());
        } else if (arg == "--count-pages") {
            options.countPages = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            Fail("unknown option \"" + arg + "\"");
        } else {
            positional.push_back(arg);
        }
    }
    // Returns before the file arguments are counted, so "--help" alone is accepted.
    if (options.help || options.version) {
        return options;
    }
    // Only IMAGE is set here; outDir stays empty.
    if (options.countPages) {
        if (positional.size() != 1) {
            Fail("--count-pages expects IMAGE alone, got " + std::to_string(positional.size()) +
                 " file arguments");
        }
        options.image = positional[0];
        return options;
    }
    if (positional.size() != 2) {
        Fail("expected IMAGE and OUTDIR, got " + std::to_string(positional.size()) +
             " file arguments");
    }
    options.image = positional[0];
    options.outDir = positional[1];
    return options;
}

}  // namespace orv::tools
