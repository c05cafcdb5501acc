#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/batch/CommandRun.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

const std::string kToolsDir = ORV_TOOLS_DIR;

// The page runner beside a stand-in worker, as an installation would have them side by side.
class RunPageTest : public ScratchFolder {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        m_bin = m_folder / "bin";
        fs::create_directories(m_bin);
        fs::copy_file(kToolsDir + "/ocr-run-page", m_bin / "ocr-run-page");
        fs::create_symlink(kToolsDir + "/ocr-make-job", m_bin / "ocr-make-job");
        m_page = m_folder / "page.pgm";
        const std::string pgm("P5\n2 1\n255\n\xFF\x00", 13);  // two grey pixels
        std::ofstream(m_page, std::ios::binary) << pgm;
    }

    // A worker that runs `body` with the job file as $1 and its result path as $result.
    void InstallWorker(const std::string& body) {
        const fs::path worker = m_bin / "ocr-worker";
        std::ofstream(worker)
            << "#!/bin/sh\n"
               "result=$(sed -n 's/.*\"result_path\": \"\\(.*\\)\",$/\\1/p' \"$1\")\n"
            << body << "\n";
        fs::permissions(worker, fs::perms::owner_all);
    }

    CommandResult RunPage(const fs::path& result) {
        return RunCommand(Quoted((m_bin / "ocr-run-page").string()) + " 7 image 1 " +
                          Quoted(m_page.string()) + " " + Quoted(result.string()) + " 2>&1");
    }

    fs::path m_bin;
    fs::path m_page;
};

// One line per page whatever the worker does, the result only when it succeeded, and a worker
// that never takes more than one core.
TEST_F(RunPageTest, OneLinePerPageAndTheResultOnlyOnSuccess) {
    const struct {
        const char* name;
        std::string worker;
        std::string line;
        std::string result;  // empty: no result may appear
    } cases[] = {
        {"success, one thread per worker",
         "printf '%s %s' \"$ORV_THREADS\" \"$OMP_THREAD_LIMIT\" > \"$result\"", "7 ok\n", "1 1"},
        {"failure with a report over several lines",
         "echo 'Quillon IRIS OCR Module 11.9.0, ERROR: Cannot open bitmap'\n"
         "echo '  second line  of it'\nexit 1",
         "7 failed Cannot open bitmap; second line of it\n", ""},
        {"failure that wrote a result anyway", "echo partial > \"$result\"\nexit 1",
         "7 failed failed without a message\n", ""},
        {"success without a result", "exit 0",
         "7 failed the worker exited with 0 but wrote no result\n", ""},
        {"silent failure", "exit 1", "7 failed failed without a message\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstallWorker(c.worker);
        const fs::path result = m_folder / "out" / "page.json";
        fs::remove_all(m_folder / "out");
        fs::create_directories(m_folder / "out");
        const CommandResult run = RunPage(result);
        EXPECT_EQ(c.result.empty() ? 1 : 0, run.status);
        EXPECT_EQ(c.line, run.output);
        EXPECT_EQ(c.result, fs::exists(result) ? ReadFile(result) : "");
        // nothing half-done is left beside the result
        EXPECT_EQ(c.result.empty() ? 0 : 1, std::distance(fs::directory_iterator(m_folder / "out"),
                                                          fs::directory_iterator{}));
    }
}

}  // namespace
}  // namespace orv::test
