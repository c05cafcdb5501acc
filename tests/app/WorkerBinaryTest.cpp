// The shipped binary's console protocol where no job runs: usage reply and a refused argument.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Outcome {
    std::string console;
    int status = -1;
};

// Runs the worker with a shell-quoted argument list, capturing standard output and error.
Outcome RunWorkerBinary(const std::string& arguments) {
    const std::string command = std::string("'") + OCR_WORKER_PATH + "' " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        outcome.console.append(buffer.data(), n);
    }
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

TEST(WorkerBinary, WithoutArgumentPrintsTheTwoUsageLines) {
    const Outcome outcome = RunWorkerBinary("");
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ(
        "Quillon IRIS OCR Module 11.9.0-ee437c04c2.\n"
        "This module was not designed to run as a standalone application: its features are "
        "available via the Brevant SDK.\n",
        outcome.console);
}

TEST(WorkerBinary, SecondArgumentIsNamedAndNoFileIsOpened) {
    const Outcome outcome = RunWorkerBinary("/no/such/job.json 'b c' d");
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ("Quillon IRIS OCR Module 11.9.0-ee437c04c2, ERROR: Unrecognized parameter: \"b c\"\n",
              outcome.console);
}

TEST(WorkerBinary, MissingJobFileIsOneReport) {
    const Outcome outcome = RunWorkerBinary("/no/such/job.json");
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ(
        "Quillon IRIS OCR Module 11.9.0-ee437c04c2, ERROR: Cannot open input file "
        "\"/no/such/job.json\": No such file or directory\n",
        outcome.console);
}

}  // namespace
