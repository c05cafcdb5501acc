#pragma once

// The command-line options that say how the job behind a result mapped bitmap pixels to output
// units, shared by the tools that place a result on its page.

#include <cstddef>
#include <string>
#include <vector>

#include "tools/ResultOverlay.h"

namespace orv::tools {

/// --page-coords, --scale, --scale-w, --scale-h and --job as given.
struct ConventionOptions {
    CoordinateConvention convention;  ///< from the options, the defaults without them
    std::string job;                  ///< a job file to take the convention from; may be empty
    bool conventionGiven = false;     ///< --page-coords or a --scale option was given
};

/// The usage lines of the options, indented to follow a tool's own.
extern const char* const kConventionUsage;

/// Takes `args[at]` when it is one of the options, and its value after it, leaving `at` on the
/// last argument taken; returns false for any other argument. Throws std::invalid_argument with
/// one clear message for a missing or wrong value.
bool TakeConventionOption(const std::vector<std::string>& args, std::size_t& at,
                          ConventionOptions& options);

/// Throws std::invalid_argument when both a job file and the options it replaces were given.
void CheckConventionOptions(const ConventionOptions& options);

/// The convention the options stand for: the job file's when one is named, which is read then.
/// Throws std::runtime_error naming the job file when it cannot be read or lacks the members.
CoordinateConvention ResolveConvention(const ConventionOptions& options);

/// The convention of a job file: its use_page_coords, scalar_w and scalar_h. Throws
/// std::runtime_error naming the file when it cannot be read or lacks them.
CoordinateConvention ReadJobConvention(const std::string& path);

}  // namespace orv::tools
