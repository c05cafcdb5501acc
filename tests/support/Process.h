#pragma once

// Runs a program as a child process with a time limit, capturing what it writes. POSIX: fork and
// a pipe; Windows: CreateProcessW and a pipe.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace orv::test {

/// How a child process ended.
struct ProcessOutcome {
    std::string console;    ///< standard output and standard error, interleaved as written
    int status = -1;        ///< exit status; -1 when it did not exit normally
    bool timedOut = false;  ///< killed because it ran past the limit
};

/// Runs `program` with `arguments` (UTF-8; each reaches the child as one argument, unchanged) and
/// waits at most `limit` for it to end; a child still running then is killed, so a worker that
/// blocks can never hang the test run. `prepareChild`, when given, runs in the child just before
/// the program starts (to set limits or redirect output); POSIX only, as it needs fork.
ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          std::chrono::seconds limit = std::chrono::seconds(120),
                          const std::function<void()>& prepareChild = nullptr);

#ifndef _WIN32
/// Runs the shell command line `command` (its arguments quoted with Quoted) with /bin/sh through
/// RunProcess, for the tests of the shell tools. As in a shell's $(...), `console` is what the
/// command wrote on standard output; its standard error goes to the test's (a command line that
/// ends in 2>&1 has both captured).
ProcessOutcome RunCommand(const std::string& command,
                          std::chrono::seconds limit = std::chrono::seconds(240));

/// `text` quoted for the shell.
inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}
#endif

}  // namespace orv::test
