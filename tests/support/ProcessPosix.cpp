/*
 * Runs a program in a forked child whose standard output and standard error both write to one
 * pipe. The parent reads that pipe until end of data or until the deadline passes, kills the child
 * on timeout, reaps it and turns its wait status into an exit code. RunCommand wraps this around
 * /bin/sh -c and puts the test's standard error back in the child, so only standard output is
 * captured.
 */
#include "tests/support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace orv::test {

ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          std::chrono::seconds limit, const std::function<void()>& prepareChild) {
    ProcessOutcome outcome;
    int channel[2];
    // O_CLOEXEC closes the original pipe ends at execv, while the copies that dup2 puts on
    // descriptors 1 and 2 stay open.
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        outcome.console = "pipe failed";
        return outcome;
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(channel[1], STDOUT_FILENO);
        ::dup2(channel[1], STDERR_FILENO);
        // This runs after the redirection, so it can undo it; RunCommand uses that to restore
        // standard error.
        if (prepareChild) {
            prepareChild();
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(channel[1]);
    // The parent's write end is already closed, so read sees end of data once every descriptor the
    // child left open on the pipe is closed.
    if (child < 0) {
        ::close(channel[0]);
        outcome.console = "fork failed";
        return outcome;
    }

    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            outcome.timedOut = true;
            break;
        }
        pollfd ready{channel[0], POLLIN, 0};
        // Each poll waits only for the time still left before the one fixed deadline.
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            // A zero result means the time ran out; any other poll error ends the loop without
            // marking a timeout.
            outcome.timedOut = polled == 0;
            break;
        }
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;  // every writer has closed its end: the worker is done
        }
        outcome.console.append(buffer, static_cast<size_t>(got));
    }
    ::close(channel[0]);
    if (outcome.timedOut) {
        ::kill(child, SIGKILL);
    }
    int raw = 0;
    while (::waitpid(child, &raw, 0) < 0 && errno == EINTR) {
    }
    // An exit(3) gives 3, and a failed execv gives 127. A signal or a timeout gives -1.
    outcome.status = !outcome.timedOut && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

ProcessOutcome RunCommand(const std::string& command, std::chrono::seconds limit) {
    // The test's standard error, for the child's; closed in the child once the shell starts.
    const int testErrors = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    ProcessOutcome outcome = RunProcess("/bin/sh", {"-c", command}, limit, [testErrors] {
        if (testErrors >= 0) {
            ::dup2(testErrors, STDERR_FILENO);
        }
    });
    if (testErrors >= 0) {
        ::close(testErrors);
    }
    return outcome;
}

}  // namespace orv::test
