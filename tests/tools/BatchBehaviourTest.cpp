// ocr-batch as scripts and users rely on it: exit statuses, languages, warnings, signals, PDF
// resolutions and the progress line, through the tool itself with a stand-in worker.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/ScratchFolder.h"
#include "tests/tools/OnePagePdf.h"
#include "tests/tools/StandInBatch.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

class BatchBehaviourTest : public StandInBatch {
  protected:
    // The processes whose command line names this test's folder, but for `except`.
    std::vector<std::string> ProcessesOfThisTest(pid_t except) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string pid = entry.path().filename().string();
            if (pid.find_first_not_of("0123456789") != std::string::npos ||
                pid == std::to_string(except) || pid == std::to_string(getpid())) {
                continue;
            }
            std::string command = ReadWholeFile(entry.path() / "cmdline");
            std::replace(command.begin(), command.end(), '\0', ' ');
            if (command.find(m_folder.string()) != std::string::npos) {
                found.push_back(pid + ": " + command);
            }
        }
        return found;
    }
};

TEST_F(BatchBehaviourTest, ExitStatusesTellWhatHappened) {
    Write(m_folder / "good.pgm", Page(11, 7));
    Write(m_folder / "bad.pgm", Page(13, 7));
    const struct {
        const char* arguments;
        int status;
        std::string firstLine;
    } cases[] = {
        {"-o out good.pgm", 0, "ocr-batch: 1 pages read, 0 failed"},
        {"-o out good.pgm bad.pgm", 1, "ocr-batch: 1 pages read, 1 failed"},
        {"-o out missing.pgm", 1, "ocr-batch: 0 pages read, 1 failed"},
        {"-o out --bogus good.pgm", 2, "ocr-batch: unknown option \"--bogus\""},
        {"-o out -l xyz good.pgm", 2, "ocr-batch: unknown language \"xyz\""},
        {"good.pgm", 2, "ocr-batch: no output folder given (-o OUTDIR)"},
        {"-o out --transfer good.pgm", 2, "ocr-batch: --transfer needs --sshloginfile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProcessOutcome result = Batch(m_folder, c.arguments);
        EXPECT_EQ(c.status, result.status) << result.console;
        EXPECT_EQ(0u, result.console.find(c.firstLine)) << result.console;
    }
    for (const char* tool : {"ocr-batch", "ocr-run-page"}) {
        const ProcessOutcome version = RunCommand(Quoted((m_bin / tool).string()) + " --version");
        EXPECT_EQ(0, version.status);
        EXPECT_TRUE(std::regex_match(version.console,
                                     std::regex(std::string(tool) + " [0-9.]+-[0-9a-f]+\n")))
            << version.console;
    }
}

// Codes as Tesseract users type them, checked against the models the worker would load before
// any page is read: here those of TESSDATA_PREFIX, as no tessdata folder is beside the worker.
TEST_F(BatchBehaviourTest, LanguagesAreTakenAsUsersTypeThemAndCheckedFirst) {
    const fs::path models = m_folder / "models";
    Write(models / "eng.traineddata", "model");
    Write(models / "deu.traineddata", "model");
    Write(models / "fra.traineddata", "");  // empty: not a model the worker could load
    Write(m_folder / "p.pgm", Page(11, 7));
    const std::string environment = "TESSDATA_PREFIX=" + Quoted(models.string());

    const ProcessOutcome listed = Batch(m_folder, "--list-langs", environment);
    EXPECT_EQ(0, listed.status);
    EXPECT_EQ("List of available languages in \"" + models.string() + "/\" (2):\neng\ndeu\n",
              listed.console);

    const struct {
        const char* languages;
        int status;
        std::string output;  // the start of it
    } cases[] = {
        {"-l eng+deu", 0, "ocr-batch: 1 pages read"},
        {"--lang 'deu eng osd'", 0, "ocr-batch: 1 pages read"},
        {"-l eng+xyz", 2,
         "ocr-batch: unknown language \"xyz\"; the worker reads eng deu fra spa ita rus jpn kor "
         "chi_sim chi_tra\ntry 'ocr-batch --help'\n"},
        {"-l fra", 2,
         "ocr-batch: language \"fra\" is not installed: no fra.traineddata in " + models.string() +
             " (ocr-batch --list-langs shows what is)\ntry 'ocr-batch --help'\n"},
        {"-l ''", 2, "ocr-batch: -l needs language codes such as eng or eng+deu\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languages);
        fs::remove_all(m_folder / "out");
        const ProcessOutcome result =
            Batch(m_folder, std::string(c.languages) + " -o out p.pgm", environment);
        EXPECT_EQ(c.status, result.status) << result.console;
        EXPECT_EQ(0u, result.console.find(c.output)) << result.console;
        if (c.status == 0) {  // the codes reach the page's job as the job file takes them
            const std::string joblog = ReadWholeFile(m_folder / "out" / "ocr-batch.joblog");
            EXPECT_TRUE(std::regex_search(joblog, std::regex("--lang '(eng deu|deu eng osd)' ")))
                << joblog;
        } else {
            EXPECT_FALSE(fs::exists(m_folder / "out"));
        }
    }
}

// What workers say about pages they read reaches the summary once per kind, with a count;
// -v lists every page, -q prints only what failed.
TEST_F(BatchBehaviourTest, WarningsOfOneKindAreOneLineOfTheSummary) {
    for (const char* name : {"a.pgm", "b.pgm", "c.pgm"}) {
        Write(m_folder / name, Page(19, 7));
    }
    Write(m_folder / "d.pgm", Page(11, 7));
    const std::string warning = "Duplicated language entry \"eng\" ignored.";

    ProcessOutcome result = Batch(m_folder, "-o out a.pgm b.pgm c.pgm d.pgm");
    EXPECT_EQ(0, result.status) << result.console;
    EXPECT_EQ(std::vector<std::string>{"warning: a.pgm and 2 more: " + warning},
              LinesStartingWith(result.console, "warning: "))
        << result.console;

    result = Batch(m_folder, "-v -o out a.pgm b.pgm c.pgm d.pgm");
    EXPECT_EQ(0, result.status);
    EXPECT_EQ((std::vector<std::string>{"warning: a.pgm: " + warning, "warning: b.pgm: " + warning,
                                        "warning: c.pgm: " + warning}),
              LinesStartingWith(result.console, "warning: "))
        << result.console;
    EXPECT_EQ(4u, LinesStartingWith(result.console, "read: ").size()) << result.console;

    result = Batch(m_folder, "-q -o out a.pgm d.pgm");
    EXPECT_EQ(0, result.status);
    EXPECT_EQ("", result.console);
    Write(m_folder / "bad.pgm", Page(13, 7));
    result = Batch(m_folder, "-q -o out a.pgm bad.pgm");
    EXPECT_EQ(1, result.status);
    EXPECT_EQ("failed: bad.pgm: Cannot read this page\n", result.console);
}

// SIGINT and SIGTERM stop GNU parallel and every worker at once; the summary is printed, the
// text of the input read whole is written, the one stopped halfway has none.
TEST_F(BatchBehaviourTest, ASignalStopsEveryWorkerAndKeepsWhatWasRead) {
    Write(m_folder / "quick.pgm", Page(11, 7));
    Write(m_folder / "endless.pgm", Page(23, 7));
    const fs::path pids = m_folder / "pids";
    fs::create_directories(pids);
    const struct {
        int signal;
        int status;
        const char* name;
    } cases[] = {{SIGINT, 130, "INT"}, {SIGTERM, 143, "TERM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_folder / "out");
        fs::remove(pids / "23");
        const fs::path output = m_folder / "output.txt";
        const std::string command =
            "cd " + Quoted(m_folder.string()) + " && ORV_TEST_PIDS=" + Quoted(pids.string()) +
            " TMPDIR=" + Quoted(m_tmp.string()) + " exec " +
            Quoted((m_bin / "ocr-batch").string()) + " -j 2 -o out quick.pgm endless.pgm >" +
            Quoted(output.string()) + " 2>&1";
        const pid_t batch = StartCommand(command);
        ASSERT_LT(0, batch);
        // Once the endless worker runs, the quick page is read or on its way.
        for (int i = 0; i < 300 && ReadWholeFile(pids / "23").empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const std::string worker = ReadWholeFile(pids / "23");
        ASSERT_FALSE(worker.empty());
        for (int i = 0;
             i < 100 && ReadWholeFile(m_folder / "out" / "ocr-batch.joblog").find("quick") ==
                            std::string::npos;
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // its line on its way
        const auto sent = std::chrono::steady_clock::now();
        kill(batch, c.signal);
        const int status = WaitForCommand(batch);
        EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(5));
        EXPECT_EQ(c.status, status);
        EXPECT_EQ(std::vector<std::string>{}, ProcessesOfThisTest(batch));
        EXPECT_NE(0, kill(std::stoi(worker), 0)) << "the worker still runs";

        const std::string summary = ReadWholeFile(output);
        EXPECT_EQ(0u, summary.find("ocr-batch: 1 pages read, 0 failed, 1 not read")) << summary;
        EXPECT_EQ(1u, LinesStartingWith(summary,
                                        std::string("interrupted: stopped by SIG") + c.name + "; ")
                          .size())
            << summary;
        EXPECT_EQ("11x7\n", ReadWholeFile(m_folder / "out" / "quick.txt"));
        EXPECT_FALSE(fs::exists(m_folder / "out" / "endless.txt"));
        EXPECT_FALSE(fs::exists(m_folder / "out" / "endless.json"));
    }
}

// Without --dpi a PDF page that is one image covering it is rendered at that image's
// resolution; any other page at 300 dpi. The stand-in worker's text is the size it was given.
TEST_F(BatchBehaviourTest, PdfPagesAreRenderedAtTheirOwnResolution) {
    Write(m_folder / "grey.pgm", Page(200, 100));
    const auto pdf = [&](const std::string& name, const std::string& options) {
        const ProcessOutcome made = RunCommand("cd " + Quoted(m_folder.string()) + " && img2pdf " +
                                               options + " grey.pgm -o " + name + " 2>&1");
        EXPECT_EQ(0, made.status) << made.console;
    };
    pdf("scan96.pdf", "--imgsize 96dpi");
    pdf("scan300.pdf", "--imgsize 300dpi");
    pdf("small.pdf", "--pagesize 300ptx300pt --imgsize 100ptx50pt");  // covers part of its page
    Write(m_folder / "vector.pdf", OnePagePdf("0 0 72 36", "4 0 R", "0 0 m 72 36 l S"));
    const struct {
        const char* options;
        const char* pdf;
        const char* text;
    } cases[] = {
        {"", "scan96", "200x100\n"},          {"", "scan300", "200x100\n"},
        {"--dpi 150", "scan96", "313x157\n"}, {"", "small", "1250x1250\n"},
        {"", "vector", "300x150\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " " + c.pdf);
        const ProcessOutcome result =
            Batch(m_folder, std::string("-o out ") + c.options + " " + c.pdf + ".pdf");
        EXPECT_EQ(0, result.status) << result.console;
        EXPECT_EQ(c.text, ReadWholeFile(m_folder / "out" / (std::string(c.pdf) + ".txt")));
    }
    // The documents made from the results know the resolution the pages were read at.
    const ProcessOutcome hocr = Batch(m_folder, "-o out --hocr scan96.pdf");
    EXPECT_EQ(0, hocr.status) << hocr.console;
    EXPECT_NE(std::string::npos,
              ReadWholeFile(m_folder / "out" / "scan96.hocr").find("bbox 0 0 200 100"))
        << ReadWholeFile(m_folder / "out" / "scan96.hocr");
}

// On a terminal 40 columns wide: every progress line fits, a failed page is shown as it
// happens, and between two pages the time left counts down.
TEST_F(BatchBehaviourTest, TheProgressLineFitsTheTerminalAndCountsDown) {
    Write(m_folder / "a-bad.pgm", Page(13, 7));
    for (const char* name : {"b.pgm", "c.pgm", "d.pgm"}) {
        Write(m_folder / name, Page(29, 7));
    }
    const std::string batch =
        "stty cols 40; cd " + Quoted(m_folder.string()) + " && TMPDIR=" + Quoted(m_tmp.string()) +
        " " + Quoted((m_bin / "ocr-batch").string()) + " -j 1 -o out a-bad.pgm b.pgm c.pgm d.pgm";
    const ProcessOutcome result =
        RunCommand("script -qec " + Quoted(batch) + " /dev/null </dev/null 2>&1");
    EXPECT_EQ(1, result.status) << result.console;
    std::string output = std::regex_replace(result.console, std::regex("\x1b\\[K"), "");
    std::vector<std::string> shown;  // what stands on the terminal's line each time
    std::string piece;
    for (const char ch : output) {
        if (ch == '\r' || ch == '\n') {
            if (!piece.empty()) {
                shown.push_back(piece);
            }
            piece.clear();
        } else {
            piece += ch;
        }
    }
    const auto failedAt =
        std::find(shown.begin(), shown.end(), "failed: a-bad.pgm: Cannot read this page");
    const auto summaryAt = std::find_if(shown.begin(), shown.end(), [](const std::string& line) {
        return line.rfind("ocr-batch: 3 pages read, 1 failed", 0) == 0;
    });
    ASSERT_NE(shown.end(), failedAt) << output;
    ASSERT_NE(shown.end(), summaryAt) << output;
    EXPECT_LT(failedAt, summaryAt);
    std::vector<int> left;  // seconds left while two of four pages are done
    for (auto it = shown.begin(); it != summaryAt; ++it) {
        if (it == failedAt) {
            continue;  // a line of its own, which may wrap
        }
        EXPECT_GE(39u, it->size()) << *it;
        std::smatch match;
        if (std::regex_search(*it, match, std::regex("^2/4 pages .* ([0-9]+):([0-9]{2}) left$"))) {
            left.push_back(std::stoi(match[1]) * 60 + std::stoi(match[2]));
        }
    }
    ASSERT_LE(2u, left.size()) << output;
    EXPECT_GT(left.front(), left.back()) << output;
    EXPECT_TRUE(std::is_sorted(left.rbegin(), left.rend())) << output;
}

// `make install` puts the tools, the worker and the page runner side by side; installed, they
// read a page with nothing of the build tree.
TEST_F(BatchBehaviourTest, InstalledToolsReadAPage) {
    const fs::path prefix = m_folder / "prefix";
    const ProcessOutcome installed =
        RunCommand(Quoted(ORV_CMAKE_COMMAND) + " --install " + Quoted(ORV_BUILD_DIR) +
                   " --prefix " + Quoted(prefix.string()) + " --component tools 2>&1");
    ASSERT_EQ(0, installed.status) << installed.console;
    // Every tool answers --version; the worker with its banner.
    for (const std::string tool : {"ocr-batch", "ocr-run-page", "ocr-make-job", "ocr-result-text",
                                   "ocr-show", "ocr-result-convert", "ocr-worker"}) {
        const ProcessOutcome version =
            RunCommand(Quoted((prefix / "bin" / tool).string()) + " --version 2>&1");
        EXPECT_EQ(0, version.status) << tool;
        EXPECT_TRUE(std::regex_match(
            version.console, std::regex((tool == "ocr-worker" ? "Quillon IRIS OCR Module" : tool) +
                                        " [0-9.]+-[0-9a-f]+\n")))
            << version.console;
    }
    const ProcessOutcome read = RunCommand(
        "PATH=/usr/bin:/bin " + Quoted((prefix / "bin" / "ocr-batch").string()) + " -q -o " +
        Quoted((m_folder / "out").string()) + " " + Quoted(ORV_EXAMPLE_PAGE) + " 2>&1");
    EXPECT_EQ(0, read.status) << read.console;
    EXPECT_EQ(0u,
              ReadWholeFile(m_folder / "out" / "example-page.txt").find("Northfield Joinery\n"));
    const std::string joblog = ReadWholeFile(m_folder / "out" / "ocr-batch.joblog");
    EXPECT_NE(std::string::npos, joblog.find((prefix / "bin" / "ocr-run-page").string())) << joblog;
}

}  // namespace
}  // namespace orv::test
