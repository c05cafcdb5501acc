// ocr-batch --sshloginfile across machines: OpenSSH servers on loopback ports of this machine,
// each standing for a machine, started and stopped by the test (tests/tools/loopback-machines).

#include <allheaders.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/ScratchFolder.h"
#include "tests/tools/SmallPage.h"
#include "tests/tools/StandInBatch.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

const std::string kMachinesScript = ORV_LOOPBACK_MACHINES;

// Where ssh sessions of this user start, and GNU parallel keeps its folders for --transfer.
fs::path RemoteHome() {
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? fs::path(entry->pw_dir) : fs::path("/");
}

// Every regular file below `folder` with its content, by its path inside `folder`.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = ReadWholeFile(entry.path());
        }
    }
    return files;
}

// The job log's lines as fields, header left out.
std::vector<std::vector<std::string>> JobLog(const fs::path& path) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(ReadWholeFile(path));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) {
            fields.push_back(field);
        }
        lines.push_back(fields);
    }
    return lines;
}

void WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 400 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Two machines, orv-1 and orv-2, whose sessions find the tools of `remote/` on their PATH; the
// local tools in `bin/` (with the stand-in worker) and `real/` (with the real worker).
class MachinesTest : public StandInBatch {
  protected:
    void SetUp() override {
        StandInBatch::SetUp();
        char pattern[] = "/tmp/orv-machines-XXXXXX";  // short, and without blanks for ssh's files
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_machines = pattern;
        m_remote = m_folder / "remote";
        m_real = m_folder / "real";
        InstallTools(m_remote, RealWorker());
        InstallTools(m_real, RealWorker());
        const ProcessOutcome started =
            RunCommand(Quoted(kMachinesScript) + " start " + Quoted(m_machines.string()) + " 2 " +
                       Quoted(m_remote.string() + ":/usr/bin:/bin") + " 2>&1");
        if (started.status == 77) {
            GTEST_SKIP() << started.console;
        }
        ASSERT_EQ(0, started.status) << started.console;
        m_started = true;
    }

    void TearDown() override {
        if (m_started) {
            RunCommand(Quoted(kMachinesScript) + " stop " + Quoted(m_machines.string()));
        }
        std::error_code ignored;
        fs::remove_all(m_machines, ignored);
        StandInBatch::TearDown();
    }

    // A worker that notes the threads it may use and the machine it runs on, then runs the
    // real one.
    std::string RealWorker() const {
        return "#!/bin/sh\nprintf '%s %s %s\\n' \"$ORV_THREADS\" \"$OMP_THREAD_LIMIT\" "
               "\"${ORV_MACHINE:-here}\" >>" +
               Quoted((m_folder / "workers.log").string()) + "\nexec " +
               Quoted(kBuiltToolsDir + "/../app/ocr-worker") + " \"$@\"\n";
    }

    // ocr-batch of `bin` in the test's folder, reaching the machines with their ssh files.
    std::string BatchCommand(const fs::path& bin, const std::string& arguments) const {
        return "cd " + Quoted(m_folder.string()) +
               " && ORV_THREADS=4 OMP_THREAD_LIMIT=4 TMPDIR=" + Quoted(m_tmp.string()) +
               " PARALLEL_SSH=" + Quoted("ssh -F " + (m_machines / "ssh_config").string()) +
               " exec " + Quoted((bin / "ocr-batch").string()) + " " + arguments;
    }

    ProcessOutcome RunBatch(const fs::path& bin, const std::string& arguments) const {
        return RunCommand(BatchCommand(bin, arguments) + " 2>&1");
    }

    std::string Machines() const { return Quoted((m_machines / "machines").string()); }

    // Small pages of text whose names need quoting in every shell on the way.
    std::vector<std::string> WritePages() const {
        const std::vector<std::pair<std::string, std::string>> pages = {
            {"in/two words.png", "font_sizes.png"},
            {"in/it's \"quoted\" $(x).png", "german.png"},
            {"in/Ünïcödé façade.png", "table.png"},
        };
        std::vector<std::string> names;
        for (const auto& [name, source] : pages) {
            const PixPtr page = SmallPage(source, 300);
            EXPECT_TRUE(page);
            if (page) {
                fs::create_directories((m_folder / name).parent_path());
                EXPECT_EQ(0, pixWrite((m_folder / name).c_str(), page.get(), IFF_PNG));
            }
            names.push_back(name);
        }
        return names;
    }

    fs::path m_machines;
    fs::path m_remote;
    fs::path m_real;
    bool m_started = false;
};

// The pages are read on the machines, with one thread per worker whatever this machine's
// environment says, and come out byte for byte as a run on this machine reads them.
TEST_F(MachinesTest, PagesReadOnTheMachinesEqualThoseReadHere) {
    WritePages();
    ProcessOutcome local = RunBatch(m_real, "-o here in");
    ASSERT_EQ(0, local.status) << local.console;
    fs::remove(m_folder / "workers.log");

    const struct {
        const char* name;
        const char* options;
        const char* outdir;
    } modes[] = {{"a folder both sides see", "", "shared"}, {"--transfer", "--transfer", "sent"}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        const std::map<std::string, std::string> remoteHomeBefore =
            Files(RemoteHome() / ".parallel" / "tmp");
        const ProcessOutcome run =
            RunBatch(m_real, std::string(mode.options) + " -o " + mode.outdir + " --sshloginfile " +
                                 Machines() + " in");
        ASSERT_EQ(0, run.status) << run.console;
        EXPECT_EQ(0u, run.console.find("ocr-batch: 3 pages read, 0 failed")) << run.console;

        // Every page was read on a machine over ssh, with one thread.
        const std::vector<std::vector<std::string>> joblog =
            JobLog(m_folder / mode.outdir / "ocr-batch.joblog");
        ASSERT_EQ(3u, joblog.size());
        for (const auto& line : joblog) {
            ASSERT_EQ(9u, line.size());
            EXPECT_TRUE(line[1] == "orv-1" || line[1] == "orv-2") << line[1];
            EXPECT_EQ("0", line[6]);
        }
        std::istringstream workers(ReadWholeFile(m_folder / "workers.log"));
        int reads = 0;
        for (std::string line; std::getline(workers, line); ++reads) {
            EXPECT_TRUE(std::regex_match(line, std::regex("1 1 orv-[12]"))) << line;
        }
        EXPECT_EQ(3, reads);
        fs::remove(m_folder / "workers.log");

        // Results and texts byte for byte as here; nothing else but the batch's own files.
        std::map<std::string, std::string> here = Files(m_folder / "here");
        std::map<std::string, std::string> there = Files(m_folder / mode.outdir);
        for (auto* files : {&here, &there}) {
            for (auto it = files->begin(); it != files->end();) {
                const bool own =
                    it->first == "ocr-batch.joblog" || it->first.rfind(".ocr-batch/", 0) == 0;
                it = own ? files->erase(it) : std::next(it);
            }
        }
        EXPECT_EQ(6u, here.size());
        EXPECT_EQ(here, there);

        if (std::string(mode.options) == "--transfer") {
            // The machines saw names only, never a folder of this one, and keep nothing.
            for (const auto& line : joblog) {
                EXPECT_EQ(std::string::npos, line[8].find(m_folder.string())) << line[8];
            }
            EXPECT_EQ(remoteHomeBefore, Files(RemoteHome() / ".parallel" / "tmp"));
            for (const char* machine : {"tmp-1", "tmp-2"}) {
                for (const auto& [path, content] : Files(m_machines / machine)) {
                    EXPECT_EQ(".lock", fs::path(path).filename().string()) << path;
                }
            }
        }
    }
}

// A machine killed in the middle of a batch, and one that never answered: their pages go to the
// other one, every page is read whole, and the summary names both machines.
TEST_F(MachinesTest, PagesOfAMachineThatDiesAreReadOnTheOther) {
    for (int page = 1; page <= 6; ++page) {
        Write(m_folder / "in" / ("p" + std::to_string(page) + ".pgm"), Page(29, 7));
    }
    // The stand-in worker on the machines: each page takes a second and a half.
    fs::remove(m_remote / "ocr-worker");
    fs::copy_file(m_bin / "ocr-worker", m_remote / "ocr-worker");
    // orv-down: a port nothing listens on.
    const ProcessOutcome port = RunCommand(
        "python3 -c 'import socket; s = socket.socket(); s.bind((\"127.0.0.1\", 0)); "
        "print(s.getsockname()[1])'");
    ASSERT_EQ(0, port.status);
    std::ofstream(m_machines / "ssh_config", std::ios::app)
        << "Host orv-down\n  HostName 127.0.0.1\n  Port " << port.console;
    std::ofstream(m_machines / "machines", std::ios::app) << "1/orv-down\n";
    const fs::path output = m_folder / "output.txt";
    const pid_t batch =
        StartCommand(BatchCommand(m_bin, "-o out --sshloginfile " + Machines() + " in >" +
                                             Quoted(output.string()) + " 2>&1"));
    ASSERT_LT(0, batch);
    // Once orv-2 reads a page, it dies.
    const fs::path scratch = m_machines / "tmp-2" / ("ocr-run-page-" + std::to_string(getuid()));
    WaitFor([&] {
        if (!fs::exists(scratch)) {
            return false;
        }
        for (const auto& entry : fs::directory_iterator(scratch)) {
            if (entry.path().filename().string().rfind("page.", 0) == 0) {
                return true;
            }
        }
        return false;
    });
    const ProcessOutcome killed = RunCommand(Quoted(kMachinesScript) + " kill " +
                                             Quoted(m_machines.string()) + " orv-2 2>&1");
    ASSERT_EQ(0, killed.status) << killed.console;
    EXPECT_EQ(0, WaitForCommand(batch));

    const std::string summary = ReadWholeFile(output);
    EXPECT_EQ(0u, summary.find("ocr-batch: 6 pages read, 0 failed")) << summary;
    EXPECT_EQ(1u, LinesStartingWith(summary, "warning: machine orv-2 failed ").size())
        << summary << ReadWholeFile(m_folder / "out" / "ocr-batch.joblog");
    EXPECT_EQ(std::vector<std::string>{"warning: machine orv-down did not answer over ssh (status "
                                       "255); GNU parallel gave its pages to the other machines"},
              LinesStartingWith(summary, "warning: machine orv-down "))
        << summary;
    EXPECT_EQ(2u, LinesStartingWith(summary, "warning: machine ").size()) << summary;
    for (int page = 1; page <= 6; ++page) {
        EXPECT_EQ("29x7\n",
                  ReadWholeFile(m_folder / "out" / ("p" + std::to_string(page) + ".txt")));
    }
    for (const auto& entry : fs::directory_iterator(m_folder / "out")) {
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".partial"))
            << entry.path();
    }
}

// A batch stopped halfway, then resumed: the second run reads only what the first left, on both
// machines.
TEST_F(MachinesTest, ResumingAStoppedBatchReadsOnlyWhatIsMissing) {
    for (int page = 1; page <= 6; ++page) {
        Write(m_folder / "in" / ("p" + std::to_string(page) + ".pgm"), Page(29, 7));
    }
    fs::remove(m_remote / "ocr-worker");
    fs::copy_file(m_bin / "ocr-worker", m_remote / "ocr-worker");
    const std::string arguments = "-o out --sshloginfile " + Machines() + " in";
    const pid_t batch = StartCommand(BatchCommand(m_bin, arguments + " >/dev/null 2>&1"));
    ASSERT_LT(0, batch);
    WaitFor([&] { return fs::exists(m_folder / "out" / ".ocr-batch" / "p2.json"); });
    kill(batch, SIGTERM);
    EXPECT_EQ(143, WaitForCommand(batch));
    std::set<std::string> kept;  // the results the stopped batch recorded
    for (int page = 1; page <= 6; ++page) {
        const std::string name = "p" + std::to_string(page) + ".json";
        if (fs::exists(m_folder / "out" / ".ocr-batch" / name)) {
            kept.insert(name);
        }
    }
    ASSERT_LE(1u, kept.size());
    ASSERT_GT(6u, kept.size());
    const std::size_t firstRun = JobLog(m_folder / "out" / "ocr-batch.joblog").size();

    const ProcessOutcome resumed = RunBatch(m_bin, "--resume " + arguments);
    EXPECT_EQ(0, resumed.status) << resumed.console;
    EXPECT_EQ(0u, resumed.console.find("ocr-batch: " + std::to_string(6 - kept.size()) +
                                       " pages read, 0 failed, " + std::to_string(kept.size()) +
                                       " skipped (already read)"))
        << resumed.console;
    const std::vector<std::vector<std::string>> joblog =
        JobLog(m_folder / "out" / "ocr-batch.joblog");
    for (std::size_t i = firstRun; i < joblog.size(); ++i) {
        const std::string& command = joblog[i].back();
        for (const std::string& name : kept) {
            EXPECT_EQ(std::string::npos, command.find("/" + name)) << command;
        }
    }
    for (int page = 1; page <= 6; ++page) {
        EXPECT_EQ("29x7\n",
                  ReadWholeFile(m_folder / "out" / ("p" + std::to_string(page) + ".txt")));
    }
}

}  // namespace
}  // namespace orv::test
