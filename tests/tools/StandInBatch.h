#pragma once

// ocr-batch as installed, with a stand-in worker that reads nothing, in a scratch folder.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/ScratchFolder.h"

namespace orv::test {

/// Where the build put the tools.
inline const std::string kBuiltToolsDir = ORV_TOOLS_DIR;

// A worker that reads nothing: its result holds one word, the page's size ("11x7"), so every
// text shows which file was read. A page 13 pixels wide fails as a damaged page would; one 17
// pixels wide kills its page runner outright; one 19 pixels wide is read with a warning; one 23
// pixels wide never ends (the worker's process id is written to $ORV_TEST_PIDS/23); one 29
// pixels wide takes a second and a half.
inline const char* const kStandInWorker = R"sh(#!/bin/sh
job=$1
field() { sed -n "s/^ *\"$1\": \"*\([^\"]*\)\"*,\$/\1/p" "$job"; }
width=$(field width)
height=$(field height)
case $width in
  13) echo 'Quillon IRIS OCR Module 11.9.0, ERROR: Cannot read this page'; exit 1 ;;
  17) kill -9 "$PPID"; exit 0 ;;
  19) echo 'Duplicated language entry "eng" ignored.' ;;
  23) echo $$ > "$ORV_TEST_PIDS/23"; exec sleep 60 ;;
  29) sleep 1.5 ;;
esac
printf '{"Page": {"Para": [{"Line": [{"box": [0, 0, 1, 1], "Word": [{"x": 0, "y": 0, "length": 1, "font-size": 1, "text": "%sx%s", "orientation": "U"}]}]}]}}' "$width" "$height" > "$(field result_path)"
)sh";

/// Starts `command` with /bin/sh in the background, SIGINT at its default as a terminal's
/// foreground command has it; returns its process id.
inline pid_t StartCommand(const std::string& command) {
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGINT, SIG_DFL);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

/// The exit status of a command StartCommand() started, once it ended; -1 when a signal ended it.
inline int WaitForCommand(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// A grey page of the given size, in PGM.
inline std::string Page(int width, int height) {
    return "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" +
           std::string(static_cast<std::size_t>(width) * height, '\xFF');
}

inline void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::vector<std::string> LinesStartingWith(const std::string& output,
                                                  const std::string& start) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < output.size()) {
        const std::size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end - at);
        if (line.rfind(start, 0) == 0) {
            lines.push_back(line);
        }
        at = end == std::string::npos ? output.size() : end + 1;
    }
    return lines;
}

// ocr-batch and its page runner as installed, beside the real ocr-make-job and ocr-result-text
// and the stand-in worker; each run starts in a folder of its own, with its own TMPDIR.
class StandInBatch : public ScratchFolderTest {
  protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        m_bin = m_folder / "bin";
        m_tmp = m_folder / "tmp";
        std::filesystem::create_directories(m_tmp);
        InstallTools(m_bin, kStandInWorker);
    }

    // The batch's scripts and tools as installed in `folder`, with `worker` as its ocr-worker.
    static void InstallTools(const std::filesystem::path& folder, const std::string& worker) {
        std::filesystem::create_directories(folder);
        for (const char* script : {"ocr-batch", "ocr-run-page"}) {
            std::filesystem::copy_file(kBuiltToolsDir + "/" + script, folder / script);
        }
        for (const char* tool : {"ocr-make-job", "ocr-result-text", "ocr-result-convert"}) {
            std::filesystem::create_symlink(kBuiltToolsDir + "/" + tool, folder / tool);
        }
        std::ofstream(folder / "ocr-worker") << worker;
        std::filesystem::permissions(folder / "ocr-worker", std::filesystem::perms::owner_all);
    }

    // Runs ocr-batch in `folder` with `arguments`, which quote themselves.
    ProcessOutcome Batch(const std::filesystem::path& folder, const std::string& arguments,
                         const std::string& before = "") {
        return RunCommand("cd " + Quoted(folder.string()) + " && " + before +
                          " TMPDIR=" + Quoted(m_tmp.string()) + " " +
                          Quoted((m_bin / "ocr-batch").string()) + " " + arguments + " 2>&1");
    }

    // The runner's scratch folders left in TMPDIR.
    std::vector<std::string> ScratchLeft() const {
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_tmp)) {
            left.push_back(std::filesystem::relative(entry.path(), m_tmp).string());
        }
        std::sort(left.begin(), left.end());
        return left;
    }

    std::filesystem::path m_bin;
    std::filesystem::path m_tmp;
};

}  // namespace orv::test
