/*
 * Parses ocr-show's arguments. Options may appear anywhere among the three file names. Convention
 * options are handed to TakeConventionOption, and any other argument that starts with '-' is
 * refused. --help and --version end the parse before the file count is checked.
 */
#include "tools/ShowOptions.h"

#include <stdexcept>

namespace orv::tools {

const std::string kShowUsage =
    std::string(
        "usage: ocr-show RESULT IMAGE OUT.png [--page-coords] [--scale S] [--scale-w S]\n"
        "                [--scale-h S] [--job JOB]\n"
        "Draws the result's word boxes (blue), line boxes (green), paragraph and\n"
        "table-cell frames (red, numbered in reading order), the page's orientation letter\n"
        "and a legend over IMAGE, the page the result was read from, and writes the picture\n"
        "as OUT.png.\n") +
    kConventionUsage;

ShowOptions ParseShowArguments(const std::vector<std::string>& args) {
    ShowOptions options;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (TakeConventionOption(args, i, options.conventions)) {
            continue;
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw std::invalid_argument("unknown option \"" + arg + "\"");
        } else {
            positional.push_back(arg);
        }
    }
    // This check comes first, so that "ocr-show --help" needs no file arguments and no valid
    // convention options.
    if (options.help || options.version) {
        return options;
    }
    if (positional.size() != 3) {
        throw std::invalid_argument("expected RESULT, IMAGE and OUT.png, got " +
                                    std::to_string(positional.size()) + " file arguments");
    }
    // The convention options are checked only once a real run is certain.
    CheckConventionOptions(options.conventions);
    options.result = positional[0];
    options.image = positional[1];
    options.output = positional[2];
    return options;
}

}  // namespace orv::tools
