#pragma once

#include <string>

#include "tools/MakeJobOptions.h"

namespace orv::tools {

/// Converts the image and writes OUTDIR/NAME.raw and OUTDIR/NAME.job.json with absolute paths;
/// returns the job file's path. Throws std::runtime_error or std::invalid_argument with one
/// message that names the file at fault.
std::string MakeJob(const MakeJobOptions& options);

}  // namespace orv::tools
