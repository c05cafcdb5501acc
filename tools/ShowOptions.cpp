#include "tools/ShowOptions.h"

#include <rapidjson/document.h>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "tools/ResultReader.h"

namespace orv::tools {

const char* const kShowUsage =
    "usage: ocr-show RESULT IMAGE OUT.png [--page-coords] [--scale S] [--scale-w S]\n"
    "                [--scale-h S] [--job JOB]\n"
    "Draws the result's word boxes (blue), line boxes (green), paragraph and table-cell frames\n"
    "(red) and the page's orientation letter over IMAGE, the page the result was read from, and\n"
    "writes the picture as OUT.png. The result does not say how its job mapped pixels: give the\n"
    "job's --page-coords and --scale as ocr-make-job took them (--scale-w / --scale-h for\n"
    "differing factors), or the job file itself with --job.\n";

namespace {

[[noreturn]] void Fail(const std::string& message) {
    throw std::invalid_argument(message);
}

// A decimal real greater than 0, as the worker takes scale factors.
bool ParseScaleText(const std::string& text, double& scale) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), scale,
                                        std::chars_format::fixed | std::chars_format::scientific);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size() &&
           std::isfinite(scale) && scale > 0.0;
}

double ParseScale(const std::string& option, const std::string& text) {
    double scale = 0.0;
    if (!ParseScaleText(text, scale)) {
        Fail(option + " needs a decimal number greater than 0, not \"" + text + "\"");
    }
    return scale;
}

}  // namespace

ShowOptions ParseShowArguments(const std::vector<std::string>& args) {
    ShowOptions options;
    std::vector<std::string> positional;
    bool conventionGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                Fail(arg + " needs a value");
            }
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--page-coords") {
            options.convention.pageCoords = true;
            conventionGiven = true;
        } else if (arg == "--scale") {
            options.convention.scaleW = options.convention.scaleH = ParseScale(arg, value());
            conventionGiven = true;
        } else if (arg == "--scale-w") {
            options.convention.scaleW = ParseScale(arg, value());
            conventionGiven = true;
        } else if (arg == "--scale-h") {
            options.convention.scaleH = ParseScale(arg, value());
            conventionGiven = true;
        } else if (arg == "--job") {
            options.job = value();
        } else if (arg.size() > 1 && arg[0] == '-') {
            Fail("unknown option \"" + arg + "\"");
        } else {
            positional.push_back(arg);
        }
    }
    if (options.help) {
        return options;
    }
    if (positional.size() != 3) {
        Fail("expected RESULT, IMAGE and OUT.png, got " + std::to_string(positional.size()) +
             " file arguments");
    }
    if (!options.job.empty() && conventionGiven) {
        Fail("--job already says how the result was made; leave out --page-coords and --scale");
    }
    options.result = positional[0];
    options.image = positional[1];
    options.output = positional[2];
    return options;
}

CoordinateConvention ReadJobConvention(const std::string& path) {
    const auto fail = [&](const std::string& detail) -> void {
        throw std::runtime_error("cannot read job \"" + path + "\": " + detail);
    };
    std::string text;
    std::string error;
    if (!ReadWholeFile(path, text, error)) {
        fail(error);
    }
    rapidjson::Document job;
    job.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());  // nesting never recurses
    if (job.HasParseError() || !job.IsObject()) {
        fail("not a JSON object");
    }
    CoordinateConvention convention;
    for (const auto& [name, target] :
         {std::pair{"scalar_w", &convention.scaleW}, std::pair{"scalar_h", &convention.scaleH}}) {
        if (!job.HasMember(name) || !job[name].IsString() ||
            !ParseScaleText(job[name].GetString(), *target)) {
            fail(std::string("\"") + name + "\" is missing or not a decimal number above 0");
        }
    }
    if (job.HasMember("use_page_coords")) {
        if (!job["use_page_coords"].IsBool()) {
            fail("\"use_page_coords\" is not true or false");
        }
        convention.pageCoords = job["use_page_coords"].GetBool();
    }
    return convention;
}

}  // namespace orv::tools
