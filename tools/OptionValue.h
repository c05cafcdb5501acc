#pragma once

// The value that follows an option on a tool's command line.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::tools {

/// The argument after the option `args[at]`, leaving `at` on it. Throws std::invalid_argument
/// "OPTION needs a value" when the option is the last argument.
inline const std::string& OptionValue(const std::vector<std::string>& args, std::size_t& at) {
    if (at + 1 >= args.size()) {
        throw std::invalid_argument(args[at] + " needs a value");
    }
    return args[++at];
}

}  // namespace orv::tools
