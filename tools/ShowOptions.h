#pragma once

// Command line of ocr-show: which result to draw over which page, and how the job that made the
// result mapped pixels to output units.

#include <string>
#include <vector>

#include "tools/ConventionOptions.h"

namespace orv::tools {

/// Everything the command line sets.
struct ShowOptions {
    std::string result;             ///< the result document, JSON or XML
    std::string image;              ///< the page the result was read from
    std::string output;             ///< the PNG to write
    ConventionOptions conventions;  ///< how the result's job mapped pixels
    bool help = false;              ///< only show the usage text
    bool version = false;           ///< only show the version
};

/// The usage text shown by --help and after a command-line error.
extern const std::string kShowUsage;

/// Reads the arguments after the program name; throws std::invalid_argument with one clear
/// message on any mistake.
ShowOptions ParseShowArguments(const std::vector<std::string>& args);

}  // namespace orv::tools
