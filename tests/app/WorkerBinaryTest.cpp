// The shipped binary's console protocol where no job runs: usage reply and a refused argument.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/ScratchFolder.h"

namespace {

using orv::test::ProcessOutcome;

// OCR_WORKER_PATH is supplied at build time. The outcome carries the process exit status and its
// console text.
ProcessOutcome RunWorkerBinary(const std::vector<std::string>& arguments) {
    return orv::test::RunProcess(OCR_WORKER_PATH, arguments);
}

// With no argument the worker exits with 1 and prints two lines: the banner ending in a period,
// then a note that it is not meant to run on its own.
TEST(WorkerBinary, WithoutArgumentPrintsTheTwoUsageLines) {
    const ProcessOutcome outcome = RunWorkerBinary({});
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ(
        "Quillon IRIS OCR Module 11.9.0-ee437c04c2.\n"
        "This module was not designed to run as a standalone application: its features are "
        "available via the Brevant SDK.\n",
        outcome.console);
}

// --version is the one reply that exits with 0, and its banner has no trailing period.
TEST(WorkerBinary, VersionIsTheBannerAndSucceeds) {
    const ProcessOutcome outcome = RunWorkerBinary({"--version"});
    EXPECT_EQ(0, outcome.status);
    EXPECT_EQ("Quillon IRIS OCR Module 11.9.0-ee437c04c2\n", outcome.console);
}

// The first argument names a file that does not exist, yet the report is about the second
// argument. So extra arguments are rejected before any file is opened. The second argument is
// quoted with its blank kept, and the third is not named.
TEST(WorkerBinary, SecondArgumentIsNamedAndNoFileIsOpened) {
    const ProcessOutcome outcome = RunWorkerBinary({"/no/such/job.json", "b c", "d"});
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ("Quillon IRIS OCR Module 11.9.0-ee437c04c2, ERROR: Unrecognized parameter: \"b c\"\n",
              outcome.console);
}

// The report quotes the path as given and ends with the system's error text after a colon.
TEST(WorkerBinary, MissingJobFileIsOneReport) {
    const ProcessOutcome outcome = RunWorkerBinary({"/no/such/job.json"});
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ(
        "Quillon IRIS OCR Module 11.9.0-ee437c04c2, ERROR: Cannot open input file "
        "\"/no/such/job.json\": No such file or directory\n",
        outcome.console);
}

// The argument names the job file whatever its script: the worker opens the file and reads it
// (its first missing member is the report), never "Cannot open input file".
TEST(WorkerBinary, JobFileInAFolderOfAnyScriptIsRead) {
    const orv::test::ScratchFolder scratchFolder("orv-binary");
    const std::filesystem::path& scratch = scratchFolder.Path();
    const char* const folders[] = {
        "\xD0\x97\xD0\xB0\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xB8\xD0\xB5",  // Cyrillic
        "\xCE\x95\xCF\x81\xCE\xB3\xCE\xB1\xCF\x83\xCE\xAF\xCE\xB1",  // Greek
        "caf\xC3\xA9 na\xC3\xAFve",                                  // Latin-1 range
        "\xE4\xBD\x9C\xE6\xA5\xAD",                                  // CJK
    };
    for (const char* folder : folders) {
        // Each name goes from UTF-8 to a path and back to UTF-8 for the argument, so the worker
        // gets the folder name as UTF-8.
        const std::filesystem::path dir = scratch / orv::test::PathFromUtf8(folder);
        std::filesystem::create_directories(dir);
        // "{}" is valid JSON with no members. So reaching the missing-width report proves the
        // worker opened and parsed the file.
        std::ofstream(dir / "job.json", std::ios::binary) << "{}";
        const ProcessOutcome outcome = RunWorkerBinary({orv::test::Utf8(dir / "job.json")});
        // Streaming the folder name labels which script's case failed.
        EXPECT_EQ(1, outcome.status) << folder;
        EXPECT_EQ(
            "Quillon IRIS OCR Module 11.9.0-ee437c04c2, ERROR: Malformed input JSON: "
            "\"width\" entry is missing\n",
            outcome.console)
            << folder;
    }
}

}  // namespace
