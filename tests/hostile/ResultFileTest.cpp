// The result file as a host sees it from outside the worker binary: a host that closed standard
// output, a file-size limit, a pipe with a reader, a result path that is a symbolic link. The
// page is small and white, so the run warns that it found no text and writes an empty document.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "tests/support/JobText.h"
#include "tests/support/Process.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

const std::string kError = "Quillon IRIS OCR Module 11.9.0-ee437c04c2, ERROR: ";
const std::string kEmptyPage =
    "OCR results for page are empty. Possible reasons may include: image quality and/or "
    "complexity of document layout.\n";
const std::string kEmptyDocument = "{\n    \"Page\": {\n        \"Para\": []\n    }\n}";

class ResultFile : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir = orv::test::MakeScratchFolder("orv-result") /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(m_dir);
        Write(m_dir / "page.raw", std::string(40 * 3 * 20, '\xff'));
    }
    void TearDown() override { fs::remove_all(m_dir.parent_path()); }

    static void Write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::optional<std::string> Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::set<std::string> Listing() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            names.insert(entry.path().filename().u8string());
        }
        return names;
    }

    // Runs the worker on a valid job whose result goes to `result`.
    orv::test::ProcessOutcome RunJob(const fs::path& result,
                                     const std::function<void()>& prepareChild = nullptr) {
        Write(m_dir / "job.json",
              orv::test::JobText::Required(40, 20, 120, orv::test::Utf8(m_dir / "page.raw"),
                                           orv::test::Utf8(result))
                  .Text());
        return orv::test::RunProcess(OCR_WORKER_PATH, {orv::test::Utf8(m_dir / "job.json")},
                                     std::chrono::seconds(60), prepareChild);
    }

    fs::path m_dir;
};

#ifdef _WIN32
// Windows has no SIGPIPE, file-size limits or FIFOs; its counterparts: a result another program
// holds without sharing, and a device as the result.
TEST_F(ResultFile, ResultHeldWithoutSharingIsAWriteFailure) {
    const std::string earlier("earlier\0result\n", 15);
    Write(m_dir / "result.json", earlier);
    const HANDLE holder = CreateFileW((m_dir / "result.json").c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    const orv::test::ProcessOutcome outcome = RunJob(m_dir / "result.json");
    CloseHandle(holder);
    ASSERT_FALSE(outcome.timedOut);
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ(kEmptyPage + kError + "Cannot write output file \"" +
                  orv::test::Utf8(m_dir / "result.json") + "\": Permission denied\n",
              outcome.console);
    EXPECT_EQ(earlier, Read(m_dir / "result.json"));
    EXPECT_EQ((std::set<std::string>{"job.json", "page.raw", "result.json"}), Listing());
}

TEST_F(ResultFile, ClosedOutputSizeLimitPipeAndLink) {
    GTEST_SKIP() << "POSIX cases: Windows has no SIGPIPE, no file-size limit, no FIFOs, and "
                    "symbolic links need a privilege there";
}

TEST_F(ResultFile, DeviceIsRefused) {
    const orv::test::ProcessOutcome outcome = RunJob("NUL");
    ASSERT_FALSE(outcome.timedOut);
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ(kEmptyPage + kError + "Cannot open output file \"NUL\": Invalid argument\n",
              outcome.console);
    EXPECT_EQ((std::set<std::string>{"job.json", "page.raw"}), Listing());
}
#else
TEST_F(ResultFile, ClosedStandardOutputLosesOnlyTheWarning) {
    // Standard output becomes a pipe nobody reads; standard error still reaches the test.
    const orv::test::ProcessOutcome outcome = RunJob(m_dir / "result.json", [] {
        int ends[2];
        if (::pipe(ends) == 0) {
            ::close(ends[0]);
            ::dup2(ends[1], STDOUT_FILENO);
            ::close(ends[1]);
        }
    });
    ASSERT_FALSE(outcome.timedOut);
    EXPECT_EQ(0, outcome.status) << outcome.console;
    EXPECT_EQ("", outcome.console);
    EXPECT_EQ(kEmptyDocument, Read(m_dir / "result.json"));
}

// A file-size limit makes the write fail: one report, status 1, the earlier result (or none) left
// as it was, and no partial document or temporary file anywhere.
TEST_F(ResultFile, FileSizeLimitIsAWriteFailure) {
    struct Case {
        rlim_t limitBytes;
        std::optional<std::string> earlier;
    };
    const Case cases[] = {
        {0, std::nullopt},
        {10, std::nullopt},
        {10, std::string("earlier\0result\n", 15)},
        {0, std::string(5000, 'e')},
    };
    for (const Case& c : cases) {
        fs::remove(m_dir / "result.json");
        std::set<std::string> expectedListing = {"job.json", "page.raw"};
        if (c.earlier) {
            Write(m_dir / "result.json", *c.earlier);
            expectedListing.insert("result.json");
        }
        const orv::test::ProcessOutcome outcome = RunJob(m_dir / "result.json", [&c] {
            const rlimit limit{c.limitBytes, c.limitBytes};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        SCOPED_TRACE("limit " + std::to_string(c.limitBytes) +
                     (c.earlier ? ", earlier result" : ", no earlier result"));
        ASSERT_FALSE(outcome.timedOut);
        EXPECT_EQ(1, outcome.status);
        EXPECT_EQ(kEmptyPage + kError + "Cannot write output file \"" +
                      (m_dir / "result.json").string() + "\": File too large\n",
                  outcome.console);
        EXPECT_EQ(c.earlier, Read(m_dir / "result.json"));
        EXPECT_EQ(expectedListing, Listing());
    }
}

TEST_F(ResultFile, PipeWithAReaderIsRefused) {
    const fs::path fifo = m_dir / "fifo";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    const orv::test::ProcessOutcome outcome = RunJob(fifo);

    char buffer[64];
    const ssize_t got = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    ASSERT_FALSE(outcome.timedOut);
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ(kEmptyPage + kError + "Cannot open output file \"" + fifo.string() +
                  "\": Invalid argument\n",
              outcome.console);
    EXPECT_LE(got, 0) << "the worker wrote into the pipe";
}

TEST_F(ResultFile, LinkedResultReplacesTheFileTheLinkNames) {
    Write(m_dir / "real.json", "earlier");
    fs::create_symlink("real.json", m_dir / "link.json");

    const orv::test::ProcessOutcome outcome = RunJob(m_dir / "link.json");

    ASSERT_FALSE(outcome.timedOut);
    EXPECT_EQ(0, outcome.status) << outcome.console;
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.json"));
    EXPECT_EQ(kEmptyDocument, Read(m_dir / "real.json"));
    EXPECT_EQ((std::set<std::string>{"job.json", "link.json", "page.raw", "real.json"}), Listing());
}
#endif

}  // namespace
