// The result file as a host sees it from outside the worker binary: long paths, a host that closed
// standard output, a file-size limit, a pipe with a reader, a result path that is a symbolic link;
// on Windows devices, streams and the replaced file's attributes. The page is small and white, so
// the run warns that it found no text and writes an empty document.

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

#include <algorithm>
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

// The regular files in a folder and the removal of a tree, past 260 characters too: the Windows C
// runtime's folder listing, which std::filesystem uses there, stops at that length.
#ifdef _WIN32
std::wstring LongForm(const fs::path& path) {
    return L"\\\\?\\" + fs::absolute(path).make_preferred().wstring();
}

template <class Visit>
void ForEachEntry(const std::wstring& folder, Visit visit) {
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") {
            visit(folder + L"\\" + name, (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
        }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}

size_t RegularFilesIn(const fs::path& folder) {
    size_t count = 0;
    ForEachEntry(LongForm(folder),
                 [&count](const std::wstring&, bool isFolder) { count += isFolder ? 0 : 1; });
    return count;
}

void RemoveTree(const std::wstring& path) {
    ForEachEntry(path, [](const std::wstring& entry, bool isFolder) {
        if (isFolder) {
            RemoveTree(entry);
        } else {
            SetFileAttributesW(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(entry.c_str());
        }
    });
    RemoveDirectoryW(path.c_str());
}

void RemoveTree(const fs::path& path) {
    RemoveTree(LongForm(path));
}
#else
size_t RegularFilesIn(const fs::path& folder) {
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        count += entry.is_regular_file() ? 1 : 0;
    }
    return count;
}

void RemoveTree(const fs::path& path) {
    fs::remove_all(path);
}
#endif

class ResultFile : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir = m_scratch.Path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(m_dir);
        Write(m_dir / "page.raw", std::string(40 * 3 * 20, '\xff'));
    }
    void TearDown() override { RemoveTree(m_dir.parent_path()); }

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

    orv::test::ScratchFolder m_scratch{"orv-result"};
    fs::path m_dir;
};

// Paths of 250, 300 and 1000 characters for the job, the bitmap and the result: Windows limits
// paths to 260 characters unless they reach the file functions in their extended-length form (or
// the system allows long paths), and the temporary file beside the result has a longer name than
// a short result. (Wine has no such limit, so there the cases show that the extended form names
// the same files.)
TEST_F(ResultFile, LongPathsAreReadAndWritten) {
    for (const size_t length : {size_t{250}, size_t{300}, size_t{1000}}) {
        SCOPED_TRACE(std::to_string(length) + " characters");
        const std::string name = "/r.json";
        const std::string base = orv::test::Utf8(m_dir) + "/" + std::to_string(length);
        ASSERT_LT(base.size() + name.size() + 2, length);
        // Folders of up to 100 characters (a name may have 255) fill the path to `length`; none
        // leaves a single character to fill, which no folder could take with its separator.
        std::string folder = base;
        while (folder.size() + name.size() < length) {
            const size_t needed = length - folder.size() - name.size();
            size_t taken = std::min<size_t>(needed - 1, 100);
            if (needed - 1 - taken == 1) {
                --taken;
            }
            folder += "/" + std::string(taken, 'd');
        }
        const std::string result = folder + name;
        ASSERT_EQ(length, result.size());
        fs::create_directories(orv::test::PathFromUtf8(folder));
        Write(orv::test::PathFromUtf8(folder + "/page.raw"), std::string(40 * 3 * 20, '\xff'));
        const std::string job = folder + "/job.json";
        Write(orv::test::PathFromUtf8(job),
              orv::test::JobText::Required(40, 20, 120, folder + "/page.raw", result).Text());

        const orv::test::ProcessOutcome outcome =
            orv::test::RunProcess(OCR_WORKER_PATH, {job}, std::chrono::seconds(60));

        ASSERT_FALSE(outcome.timedOut);
        EXPECT_EQ(0, outcome.status) << outcome.console;
        EXPECT_EQ(kEmptyPage, outcome.console);
        EXPECT_EQ(kEmptyDocument, Read(orv::test::PathFromUtf8(result)));
        EXPECT_EQ(3u, RegularFilesIn(orv::test::PathFromUtf8(folder)))
            << "a temporary file was left";
    }
}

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

// Every name Windows reserves for a device, with any extension and letter case, is refused when
// the file is opened, as the result and as the files the worker reads, and nothing is left behind.
TEST_F(ResultFile, DeviceNamesAreRefusedWhereverNamed) {
    struct Case {
        const char* role;  // "result", "bitmap" or "job"
        std::string name;  // "{dir}" stands for the case's folder
    };
    const Case cases[] = {
        {"result", "NUL"},
        {"result", "CON"},
        {"result", "prn.json"},
        {"result", "Aux.tar.gz"},
        {"result", "nul .json"},
        {"result", "COM0"},
        {"result", "com9.json"},
        {"result", "LPT1"},
        {"result", "{dir}/lpt9.result.json"},
        {"result", "COM\xC2\xB9.json"},  // COM with a superscript one
        {"result", "LPT\xC2\xB3"},       // LPT with a superscript three
        {"result", "CONOUT$"},
        {"bitmap", "{dir}/com1.raw"},
        {"job", "CONIN$"},
        {"job", "{dir}/Lpt2.json"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        if (name.rfind("{dir}", 0) == 0) {
            name.replace(0, 5, orv::test::Utf8(m_dir));
        }
        SCOPED_TRACE(std::string(c.role) + " " + name);
        const std::string role = c.role;
        orv::test::ProcessOutcome outcome;
        std::string expected;
        if (role == "result") {
            outcome = RunJob(orv::test::PathFromUtf8(name));
            expected = kEmptyPage + kError + "Cannot open output file \"" + name +
                       "\": Invalid argument\n";
        } else if (role == "bitmap") {
            Write(m_dir / "job.json",
                  orv::test::JobText::Required(40, 20, 120, name, orv::test::Utf8(m_dir / "r.json"))
                      .Text());
            outcome = orv::test::RunProcess(OCR_WORKER_PATH, {orv::test::Utf8(m_dir / "job.json")});
            expected = kError + "Cannot open input file \"" + name + "\": Invalid argument\n";
        } else {
            outcome = orv::test::RunProcess(OCR_WORKER_PATH, {name});
            expected = kError + "Cannot open input file \"" + name + "\": Invalid argument\n";
        }
        ASSERT_FALSE(outcome.timedOut);
        EXPECT_EQ(1, outcome.status);
        EXPECT_EQ(expected, outcome.console);
        for (const std::string& left : Listing()) {
            EXPECT_TRUE(left == "job.json" || left == "page.raw") << left;
        }
    }
}

// A colon in the result's last name names a stream of a file: refused, so that the temporary file
// does not become a stream of the folder's file, and an earlier file of that name stays as it is.
TEST_F(ResultFile, StreamNameIsRefused) {
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "the file exists" : "no such file");
        if (earlier) {
            Write(m_dir / "r.json", "earlier");
        }
        const std::string result = orv::test::Utf8(m_dir) + "/r.json:stream";
        const orv::test::ProcessOutcome outcome = RunJob(orv::test::PathFromUtf8(result));
        ASSERT_FALSE(outcome.timedOut);
        EXPECT_EQ(1, outcome.status);
        EXPECT_EQ(
            kEmptyPage + kError + "Cannot open output file \"" + result + "\": Invalid argument\n",
            outcome.console);
        EXPECT_EQ(earlier ? std::optional<std::string>("earlier") : std::nullopt,
                  Read(m_dir / "r.json"));
        std::set<std::string> expected = {"job.json", "page.raw"};
        if (earlier) {
            expected.insert("r.json");
        }
        EXPECT_EQ(expected, Listing());
    }
}

// Wine's ReplaceFileW moves the file plainly, so what the replaced file keeps can only be seen on
// Windows itself.
bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// An earlier result keeps its attributes and its creation time when the worker replaces it
// (ReplaceFileW); a plain move would give the new file those of a new file in the folder.
TEST_F(ResultFile, ReplacedResultKeepsItsAttributes) {
    if (UnderWine()) {
        GTEST_SKIP() << "Wine's ReplaceFileW does not carry attributes or times over";
    }
    const fs::path result = m_dir / "result.json";
    Write(result, "earlier");
    ASSERT_TRUE(SetFileAttributesW(result.c_str(), FILE_ATTRIBUTE_HIDDEN));
    FILETIME created{};
    {
        const HANDLE file = CreateFileW(result.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        SYSTEMTIME longAgo{2001, 2, 0, 3, 4, 5, 6, 0};
        SystemTimeToFileTime(&longAgo, &created);
        SetFileTime(file, &created, nullptr, nullptr);
        CloseHandle(file);
    }

    const orv::test::ProcessOutcome outcome = RunJob(result);

    ASSERT_FALSE(outcome.timedOut);
    EXPECT_EQ(0, outcome.status) << outcome.console;
    EXPECT_EQ(kEmptyDocument, Read(result));
    EXPECT_NE(0u, GetFileAttributesW(result.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(result.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(0, CompareFileTime(&created, &data.ftCreationTime));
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
