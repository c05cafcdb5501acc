#pragma once

#include <ostream>

namespace orv {

/// The worker's whole run: tests the argument count, runs the job named by the one argument and
/// reports on `out` in the console protocol. Returns the process exit status (0 or 1).
int RunWorker(int argc, const char* const argv[], std::ostream& out);

}  // namespace orv
