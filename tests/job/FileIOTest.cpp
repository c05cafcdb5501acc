#include "job/FileIO.h"

#include "tests/job/TempDir.h"
#include "tests/support/ExpectThrowMsg.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace orv {
namespace {

using testing::PathOf;
using testing::TempDir;

std::string Quoted(const std::string& beginning, const std::string& path,
                   const std::string& reason) {
    return beginning + "\"" + path + "\": " + reason;
}

class FileIOTest : public ::testing::Test {
  protected:
    TempDir dir_;
};

TEST_F(FileIOTest, ReadsEveryByteUnchanged) {
    const std::string content("line\r\nnext\0\x1A\xFF end", 17);
    const std::string path = dir_.Write("data.bin", content);
    std::vector<unsigned char> bytes = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    ReadFileBytes(PathOf(path), bytes);
    EXPECT_EQ(content, std::string(bytes.begin(), bytes.end()));
}

TEST_F(FileIOTest, EmptyFileIsZeroBytes) {
    std::vector<unsigned char> bytes = {1, 2, 3};
    ReadFileBytes(PathOf(dir_.Write("empty.json", "")), bytes);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(FileIOTest, NonAsciiPathsWork) {
    const std::string path = dir_.Write("r\xC3\xA9sultat \xE2\x82\xAC.bin", "abc");
    std::vector<unsigned char> bytes;
    ReadFileBytes(PathOf(path), bytes);
    EXPECT_EQ("abc", std::string(bytes.begin(), bytes.end()));
    WriteFileBytes(PathOf(path), "xyz");
    EXPECT_EQ("xyz", testing::ReadAll(path));
}

TEST_F(FileIOTest, InputThatCannotBeOpened) {
    const std::string fifo = dir_.File("pipe");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {dir_.File("missing.json"), "No such file or directory"},
        {dir_.File("no/such/dir/job.json"), "No such file or directory"},
        {dir_.File(""), "Is a directory"},
        {fifo, "Invalid argument"},  // refused at once instead of waiting for a writer
        {"/dev/null", "Invalid argument"},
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
    const std::string existing = dir_.Write("data.bin", "abc");
    const std::string with_nul = existing + std::string("\0.other", 7);
    std::vector<unsigned char> bytes;
    try {
        ReadFileBytes(PathOf(with_nul), bytes);
        FAIL() << "opened a path holding a NUL unit";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(0u, std::string(error.what()).rfind("Cannot open input file \"", 0));
    }
    EXPECT_THROW(WriteFileBytes(PathOf(with_nul), "x"), std::runtime_error);
    EXPECT_EQ("abc", testing::ReadAll(existing));
}

TEST_F(FileIOTest, WritesAndReplacesByteForByte) {
    const std::string path = dir_.Write("result.json", std::string(100, 'o'));
    const std::string text("{\n\t\"a\": 1\r\n}\0x", 15);
    WriteFileBytes(PathOf(path), text);
    EXPECT_EQ(text, testing::ReadAll(path));
    WriteFileBytes(PathOf(path), "");
    EXPECT_EQ("", testing::ReadAll(path));
    const std::string fresh = dir_.File("fresh.xml");
    WriteFileBytes(PathOf(fresh), "<a/>");
    EXPECT_EQ("<a/>", testing::ReadAll(fresh));
}

TEST_F(FileIOTest, OutputThatCannotBeOpened) {
    const std::string fifo = dir_.File("pipe");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {dir_.File("no/such/dir/result.json"), "No such file or directory"},
        {dir_.File(""), "Is a directory"},
        {fifo, "No such device or address"},  // no reader: refused at once instead of waiting
    };
    for (const Case& c : cases) {
        EXPECT_THROW_MSG(WriteFileBytes(PathOf(c.path), "text"), std::runtime_error,
                         Quoted("Cannot open output file ", c.path, c.reason));
    }
}

TEST_F(FileIOTest, ShortWriteIsReported) {
    EXPECT_THROW_MSG(WriteFileBytes(PathOf("/dev/full"), "text"), std::runtime_error,
                     Quoted("Cannot write output file ", "/dev/full", "No space left on device"));
}

}  // namespace
}  // namespace orv
