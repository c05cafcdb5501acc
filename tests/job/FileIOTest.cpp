#include "job/FileIO.h"

#include "tests/job/JobFiles.h"
#include "tests/support/ExpectThrowMsg.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orv {
namespace {

using test::PathOf;
using test::ScratchFolder;

std::string Quoted(const std::string& beginning, const std::string& path,
                   const std::string& reason) {
    return beginning + "\"" + path + "\": " + reason;
}

// The names in a folder, sorted; shows that no temporary file was left behind.
std::set<std::string> FolderListing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(folder))) {
        names.insert(entry.path().filename().u8string());
    }
    return names;
}

std::set<std::string> FolderListing(std::initializer_list<std::string> names) {
    return std::set<std::string>(names);
}

class FileIOTest : public ::testing::Test {
  protected:
    ScratchFolder m_dir{"orv-job"};
};

#ifdef _WIN32
// Holds a file open the way a program that shares nothing does, until destroyed.
class UnsharedHandle {
  public:
    explicit UnsharedHandle(const std::string& path)
        : m_handle(CreateFileW(std::filesystem::u8path(path).c_str(), GENERIC_READ, 0, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~UnsharedHandle() {
        if (m_handle != INVALID_HANDLE_VALUE) {
            CloseHandle(m_handle);
        }
    }
    UnsharedHandle(const UnsharedHandle&) = delete;
    UnsharedHandle& operator=(const UnsharedHandle&) = delete;
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

  private:
    HANDLE m_handle;
};
#endif

TEST_F(FileIOTest, ReadsEveryByteUnchanged) {
    const std::string content("line\r\nnext\0\x1A\xFF end", 17);
    const std::string path = m_dir.Write("data.bin", content);
    std::vector<unsigned char> bytes = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    ReadFileBytes(PathOf(path), bytes);
    EXPECT_EQ(content, std::string(bytes.begin(), bytes.end()));
}

TEST_F(FileIOTest, EmptyFileIsZeroBytes) {
    std::vector<unsigned char> bytes = {1, 2, 3};
    ReadFileBytes(PathOf(m_dir.Write("empty.json", "")), bytes);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(FileIOTest, NonAsciiPathsWork) {
    const std::string path = m_dir.Write("r\xC3\xA9sultat \xE2\x82\xAC.bin", "abc");
    std::vector<unsigned char> bytes;
    ReadFileBytes(PathOf(path), bytes);
    EXPECT_EQ("abc", std::string(bytes.begin(), bytes.end()));
    WriteFileBytes(PathOf(path), "xyz");
    EXPECT_EQ("xyz", test::ReadAll(path));
}

TEST_F(FileIOTest, InputThatCannotBeOpened) {
#ifdef _WIN32
    // Windows has no FIFOs; a device and a file another program holds without sharing stand in.
    const std::string held = m_dir.Write("held.json", "{}");
    const UnsharedHandle holder(held);
    ASSERT_TRUE(holder.IsOpen());
#else
    const std::string fifo = m_dir.File("pipe");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
#endif
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {m_dir.File("missing.json"), "No such file or directory"},
        {m_dir.File("no/such/dir/job.json"), "No such file or directory"},
        {m_dir.File(""), "Is a directory"},
#ifdef _WIN32
        {m_dir.File("."), "Is a directory"},
        {"NUL", "Invalid argument"},
        {held, "Permission denied"},  // refused at once, never waited for
#else
        {fifo, "Invalid argument"},  // refused at once instead of waiting for a writer
        {"/dev/null", "Invalid argument"},
#endif
        {"", "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes;
        EXPECT_THROW_MSG(ReadFileBytes(PathOf(c.path), bytes), std::runtime_error,
                         Quoted("Cannot open input file ", c.path, c.reason));
    }
}

TEST_F(FileIOTest, PathWithNulUnitIsNotCutShort) {
    // "data.bin" exists; the path continues past a NUL unit and must not open it.
    const std::string existing = m_dir.Write("data.bin", "abc");
    const std::string withNul = existing + std::string("\0.other", 7);
    std::vector<unsigned char> bytes;
    // The report shows the whole path, the NUL written as its JSON escape, then the reason.
    const std::string shown = existing + "\\u0000.other";
    EXPECT_THROW_MSG(ReadFileBytes(PathOf(withNul), bytes), std::runtime_error,
                     Quoted("Cannot open input file ", shown, "Invalid argument"));
    EXPECT_THROW_MSG(WriteFileBytes(PathOf(withNul), "x"), std::runtime_error,
                     Quoted("Cannot open output file ", shown, "Invalid argument"));
    const std::string twoNuls = m_dir.File(std::string("a\0\0b", 4));
    EXPECT_THROW_MSG(
        ReadFileBytes(PathOf(twoNuls), bytes), std::runtime_error,
        Quoted("Cannot open input file ", m_dir.File("") + "a\\u0000\\u0000b", "Invalid argument"));
    EXPECT_EQ("abc", test::ReadAll(existing));
}

TEST_F(FileIOTest, WritesAndReplacesByteForByte) {
    const std::string path = m_dir.Write("result.json", std::string(100, 'o'));
    const std::string text("{\n\t\"a\": 1\r\n}\0x", 15);
    WriteFileBytes(PathOf(path), text);
    EXPECT_EQ(text, test::ReadAll(path));
    WriteFileBytes(PathOf(path), "");
    EXPECT_EQ("", test::ReadAll(path));
    const std::string fresh = m_dir.File("fresh.xml");
    WriteFileBytes(PathOf(fresh), "<a/>");
    EXPECT_EQ("<a/>", test::ReadAll(fresh));
}

#ifdef _WIN32
TEST_F(FileIOTest, OutputThatCannotBeOpened) {
    // Windows has no FIFOs and /dev/full; its devices are refused alike.
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {m_dir.File("no/such/dir/result.json"), "No such file or directory"},
        {m_dir.File(""), "Is a directory"},
        {m_dir.File("."), "Is a directory"},
        {"", "No such file or directory"},
        {"NUL", "Invalid argument"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW_MSG(WriteFileBytes(PathOf(c.path), "text"), std::runtime_error,
                         Quoted("Cannot open output file ", c.path, c.reason));
    }
    EXPECT_EQ(FolderListing({}), FolderListing(m_dir.File("")));
}

// A result another program holds open without sharing cannot be replaced: the run fails with
// the write report, the earlier result stays byte for byte and no temporary file is left.
TEST_F(FileIOTest, FailedReplacementLeavesTheEarlierResult) {
    const std::string earlier("earlier\0result\xff", 16);
    const std::string path = m_dir.Write("result.json", earlier);
    {
        const UnsharedHandle holder(path);
        ASSERT_TRUE(holder.IsOpen());
        EXPECT_THROW_MSG(WriteFileBytes(PathOf(path), std::string(100, 'x')), std::runtime_error,
                         Quoted("Cannot write output file ", path, "Permission denied"));
    }
    EXPECT_EQ(earlier, test::ReadAll(path));
    EXPECT_EQ(FolderListing({"result.json"}), FolderListing(m_dir.File("")));
}

TEST_F(FileIOTest, LinksPermissionBitsAndSizeLimits) {
    GTEST_SKIP() << "POSIX cases: symbolic links need a privilege on Windows, its files have no "
                    "permission bits and its processes no file-size limit";
}

TEST_F(FileIOTest, ReadOnlyResultIsNotReplaced) {
    const std::string path = m_dir.Write("result.json", "earlier");
    const std::wstring native = std::filesystem::u8path(path).wstring();
    ASSERT_TRUE(SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_THROW_MSG(WriteFileBytes(PathOf(path), "new"), std::runtime_error,
                     Quoted("Cannot open output file ", path, "Permission denied"));
    EXPECT_EQ("earlier", test::ReadAll(path));
    SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_NORMAL);
}
#else
TEST_F(FileIOTest, OutputThatCannotBeOpened) {
    const std::string fifo = m_dir.File("pipe");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {m_dir.File("no/such/dir/result.json"), "No such file or directory"},
        {m_dir.File(""), "Is a directory"},
        {"", "No such file or directory"},
        // Only a regular file is ever replaced: pipes and devices are refused before anything
        // is written, whether or not someone reads them.
        {fifo, "Invalid argument"},
        {"/dev/null", "Invalid argument"},
        {"/dev/full", "Invalid argument"},
        {m_dir.File("link-to-fifo"), "Invalid argument"},
        {m_dir.File("link-to-folder"), "Is a directory"},
        {m_dir.File("loop"), "Too many levels of symbolic links"},
    };
    ASSERT_EQ(0, ::symlink(fifo.c_str(), m_dir.File("link-to-fifo").c_str()));
    ASSERT_EQ(0, ::symlink(".", m_dir.File("link-to-folder").c_str()));
    ASSERT_EQ(0, ::symlink("loop", m_dir.File("loop").c_str()));
    for (const Case& c : cases) {
        EXPECT_THROW_MSG(WriteFileBytes(PathOf(c.path), "text"), std::runtime_error,
                         Quoted("Cannot open output file ", c.path, c.reason));
    }
    EXPECT_EQ(FolderListing({"link-to-fifo", "link-to-folder", "loop", "pipe"}),
              FolderListing(m_dir.File("")));
}

// A result path that is a symbolic link keeps its link: the file the link finally names gets the
// new content, and a link to a file that does not exist yet creates it.
TEST_F(FileIOTest, LinksKeepPointingAtTheNewContent) {
    ::mkdir(m_dir.File("real").c_str(), 0700);
    m_dir.Write("real/result.json", "earlier");
    struct Case {
        const char* link;
        const char* pointsTo;
        const char* target;  ///< the file that receives the text, inside the folder
    };
    const Case cases[] = {
        {"absolute", nullptr, "real/result.json"},  // nullptr: the target's absolute path
        {"relative", "real/result.json", "real/result.json"},
        {"chain", "relative", "real/result.json"},
        {"real/sibling", "result.json", "real/result.json"},  // read from the link's folder
        {"dangling", "real/new.json", "real/new.json"},
    };
    int round = 0;
    for (const Case& c : cases) {
        const std::string pointsTo =
            c.pointsTo != nullptr ? c.pointsTo : m_dir.File("real/result.json");
        ASSERT_EQ(0, ::symlink(pointsTo.c_str(), m_dir.File(c.link).c_str())) << c.link;
        const std::string text = "round " + std::to_string(++round);
        WriteFileBytes(PathOf(m_dir.File(c.link)), text);
        EXPECT_EQ(text, test::ReadAll(m_dir.File(c.target))) << c.link;
        struct stat status {};
        ASSERT_EQ(0, ::lstat(m_dir.File(c.link).c_str(), &status));
        EXPECT_TRUE(S_ISLNK(status.st_mode)) << c.link << " is no longer a link";
    }
    EXPECT_EQ(FolderListing({"new.json", "result.json", "sibling"}),
              FolderListing(m_dir.File("real")));
}

TEST_F(FileIOTest, ReplacedResultKeepsItsPermissions) {
    const std::string path = m_dir.Write("result.json", "earlier");
    ASSERT_EQ(0, ::chmod(path.c_str(), 0640));
    WriteFileBytes(PathOf(path), "new");
    struct stat status {};
    ASSERT_EQ(0, ::stat(path.c_str(), &status));
    EXPECT_EQ(0640u, status.st_mode & 07777u);
}

// Runs in a child process: writes 100 bytes under a file-size limit and exits with 3 after
// printing the report, or with 0 when nothing failed.
void WriteUnderSizeLimit(const std::string& path, rlim_t limitBytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    ::getrlimit(RLIMIT_FSIZE, &unlimited);
    const rlimit limit{limitBytes, unlimited.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int status = 0;
    try {
        WriteFileBytes(PathOf(path), std::string(100, 'x'));
    } catch (const std::runtime_error& error) {
        // The test framework collects the report in a file: lift the limit before writing it.
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        std::fputs(error.what(), stderr);
        status = 3;
    }
    std::_Exit(status);
}

// A write that fails part-way (here: a file-size limit of 10 bytes, in a child process) leaves
// the earlier result byte for byte, no temporary file, and the usual write report.
TEST_F(FileIOTest, FailedWriteLeavesTheEarlierResult) {
    const std::string earlier("earlier\0result\xff", 16);
    const std::string path = m_dir.Write("result.json", earlier);
    const std::string fresh = m_dir.File("fresh.json");
    for (const std::string& target : {path, fresh}) {
        EXPECT_EXIT(WriteUnderSizeLimit(target, 10), ::testing::ExitedWithCode(3),
                    "^Cannot write output file \"" + target + "\": File too large$");
    }
    EXPECT_EQ(earlier, test::ReadAll(path));
    EXPECT_EQ(FolderListing({"result.json"}), FolderListing(m_dir.File("")));
}

#endif

}  // namespace
}  // namespace orv
