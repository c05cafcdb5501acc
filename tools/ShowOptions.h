#pragma once

// Command line of ocr-show: which result to draw over which page, and how the job that made the
// result mapped pixels to output units.

#include <string>
#include <vector>

#include "tools/ResultOverlay.h"

namespace orv::tools {

/// Everything the command line sets.
struct ShowOptions {
    std::string result;               ///< the result document, JSON or XML
    std::string image;                ///< the page the result was read from
    std::string output;               ///< the PNG to write
    std::string job;                  ///< a job file to take the convention from; may be empty
    CoordinateConvention convention;  ///< from the options, or from `job` once it is read
    bool help = false;                ///< only show the usage text
};

/// The usage text shown by --help and after a command-line error.
extern const char* const kShowUsage;

/// Reads the arguments after the program name; throws std::invalid_argument with one clear
/// message on any mistake.
ShowOptions ParseShowArguments(const std::vector<std::string>& args);

/// The convention of a job file: its use_page_coords, scalar_w and scalar_h. Throws
/// std::runtime_error naming the file when it cannot be read or lacks them.
CoordinateConvention ReadJobConvention(const std::string& path);

}  // namespace orv::tools
