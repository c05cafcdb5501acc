/*
 * Turns the options that say how a result's job mapped pixels into a CoordinateConvention. A
 * tool's argument loop hands each argument to TakeConventionOption, then calls
 * CheckConventionOptions to refuse a job file given together with the options it replaces.
 * ResolveConvention then returns either the options' values or those read from the job file by
 * ReadJobConvention. Scale text from the command line and from the job's scalar_w and scalar_h
 * goes through the same parser, so both accept the same numbers.
 */
#include "tools/ConventionOptions.h"

#include <rapidjson/document.h>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "job/JobFile.h"
#include "tools/OptionValue.h"
#include "tools/ResultReader.h"

namespace orv::tools {

const char* const kConventionUsage =
    "The result does not say how its job mapped pixels: give the job's --page-coords and\n"
    "--scale as ocr-make-job took them (--scale-w / --scale-h for differing factors), or the\n"
    "job file itself with --job.\n";

namespace {

// A decimal real greater than 0, as the worker takes scale factors.
bool ParseScaleText(const std::string& text, double& scale) {
    // from_chars also takes "inf" and "nan" whatever the format flags say, which is why the result
    // is then checked with isfinite.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), scale,
                                        std::chars_format::fixed | std::chars_format::scientific);
    // The whole text must be consumed: "1.5x" yields 1.5 but stops short of the end and is
    // refused, and "0" or "-2" fail the test for greater than 0.
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size() &&
           std::isfinite(scale) && scale > 0.0;
}

double ParseScale(const std::string& option, const std::string& text) {
    double scale = 0.0;
    if (!ParseScaleText(text, scale)) {
        throw std::invalid_argument(option + " needs a decimal number greater than 0, not \"" +
                                    text + "\"");
    }
    return scale;
}

}  // namespace

bool TakeConventionOption(const std::vector<std::string>& args, std::size_t& at,
                          ConventionOptions& options) {
    const std::string& arg = args[at];
    // The value is read only inside the branches that need one, so --page-coords takes no argument
    // after it.
    const auto value = [&]() -> const std::string& { return OptionValue(args, at); };
    CoordinateConvention& convention = options.convention;
    if (arg == "--page-coords") {
        convention.pageCoords = true;
    } else if (arg == "--scale") {
        // Later options win: "--scale 2 --scale-w 3" gives width 3 and height 2, while "--scale-w
        // 3 --scale 2" gives 2 for both.
        convention.scaleW = convention.scaleH = ParseScale(arg, value());
    } else if (arg == "--scale-w") {
        convention.scaleW = ParseScale(arg, value());
    } else if (arg == "--scale-h") {
        convention.scaleH = ParseScale(arg, value());
    } else if (arg == "--job") {
        // This branch returns before conventionGiven is set, so CheckConventionOptions can tell a
        // job file given alone from one mixed with the options it replaces.
        options.job = value();
        return true;
    } else {
        return false;
    }
    options.conventionGiven = true;
    return true;
}

void CheckConventionOptions(const ConventionOptions& options) {
    if (!options.job.empty() && options.conventionGiven) {
        throw std::invalid_argument(
            "--job already says how the result was made; leave out --page-coords and --scale");
    }
}

CoordinateConvention ResolveConvention(const ConventionOptions& options) {
    // The job file is opened only here, not while --job is parsed, so its errors come after the
    // whole command line has been checked.
    return options.job.empty() ? options.convention : ReadJobConvention(options.job);
}

CoordinateConvention ReadJobConvention(const std::string& path) {
    // Every call throws, so none of the checks below goes on past a failure.
    const auto fail = [&](const std::string& detail) -> void {
        throw std::runtime_error("cannot read job \"" + path + "\": " + detail);
    };
    std::string text;
    std::string error;
    if (!ReadWholeFile(path, text, error)) {
        fail(error);
    }
    // The bytes as the worker takes them: a byte-order mark skipped, UTF-16 refused.
    const JobJsonText json = ReadJobJsonText(text);
    if (!json.encodingReport.empty()) {
        fail(json.encodingReport);
    }
    rapidjson::Document job;
    // Unreadable text is not parsed, and the test after this block refuses it together with bad
    // JSON and non-objects.
    if (json.readable) {
        // Iterative: nesting never recurses.
        job.Parse<rapidjson::kParseIterativeFlag>(json.json.data(), json.json.size());
    }
    if (!json.readable || job.HasParseError() || !job.IsObject()) {
        fail("not a JSON object");
    }
    CoordinateConvention convention;
    // Both members must be JSON strings: "scalar_w": "2" is taken, while "scalar_w": 2 is refused
    // as not a number.
    for (const auto& [name, target] :
         {std::pair{"scalar_w", &convention.scaleW}, std::pair{"scalar_h", &convention.scaleH}}) {
        if (!job.HasMember(name) || !job[name].IsString() ||
            !ParseScaleText(job[name].GetString(), *target)) {
            fail(std::string("\"") + name + "\" is missing or not a decimal number above 0");
        }
    }
    // The member is optional; when it is absent, pageCoords keeps the CoordinateConvention
    // default.
    if (job.HasMember("use_page_coords")) {
        if (!job["use_page_coords"].IsBool()) {
            fail("\"use_page_coords\" is not true or false");
        }
        convention.pageCoords = job["use_page_coords"].GetBool();
    }
    return convention;
}

}  // namespace orv::tools
