// Where the worker looks for its language models: tessdata beside the executable, else
// TESSDATA_PREFIX, else the compiled-in folder.

#include "app/ModelFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The fixture lays out three executable folders under a fresh scratch folder: "with" holds a
// tessdata folder, "without" holds nothing, and "file" holds a regular file named tessdata.
// Together they separate "a folder is there" from "something named tessdata is there".
class ModelFolderRule : public ::testing::Test {
  protected:
    void SetUp() override {
        m_scratch = test::MakeScratchFolder("orv-models");
        fs::create_directories(m_scratch / "with" / "tessdata");
        fs::create_directories(m_scratch / "without");
        fs::create_directories(m_scratch / "file");
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before any case looks at it.
        std::ofstream(m_scratch / "file" / "tessdata") << "not a folder";
    }
    void TearDown() override { fs::remove_all(m_scratch); }

    // An empty name gives an empty string, which is how the cases pass an executable folder that
    // is unknown. Any other name becomes the absolute UTF-8 path of that folder under the scratch
    // folder.
    std::string Folder(const char* name) const {
        return *name == '\0' ? std::string() : test::Utf8(m_scratch / name);
    }

    fs::path m_scratch;
};

// Every case passes the same built-in folder, so only the executable folder and the prefix decide
// between the three outcomes.
TEST_F(ModelFolderRule, BesideTheExecutableThenEnvironmentThenBuiltIn) {
    struct Case {
        const char* name;
        const char* executableFolder;  // under the scratch folder; "" when unknown
        const char* prefix;            // TESSDATA_PREFIX; null when unset
        const char* expected;          // "beside", "prefix" or "built-in"
    };
    const Case cases[] = {
        {"BesideWinsOverPrefix", "with", "/env/models", "beside"},
        {"BesideWithoutPrefix", "with", nullptr, "beside"},
        {"NoFolderBesideTakesPrefix", "without", "/env/models", "prefix"},
        {"AFileNamedTessdataIsNoFolder", "file", "/env/models", "prefix"},
        {"UnknownExecutableTakesPrefix", "", "/env/models", "prefix"},
        {"EmptyPrefixCountsAsUnset", "without", "", "built-in"},
        {"NothingSetTakesBuiltIn", "without", nullptr, "built-in"},
        {"UnknownExecutableNoPrefix", "", nullptr, "built-in"},
    };
    for (const Case& c : cases) {
        const std::string chosen =
            ChooseModelFolder(Folder(c.executableFolder), c.prefix, "/built/in/tessdata");
        const std::string expected =
            std::string(c.expected) == "beside"   ? test::Utf8(m_scratch / "with" / "tessdata")
            : std::string(c.expected) == "prefix" ? std::string("/env/models")
                                                  : std::string("/built/in/tessdata");
        // The two sides are compared as paths, not strings, so a difference only in separators
        // does not fail the case. The returned string is read as UTF-8, and the case name labels
        // any failure.
        EXPECT_EQ(fs::path(expected), fs::u8path(chosen)) << c.name;
    }
}

// This relies on the test program being built as app_tests, with .exe on Windows, and sitting in
// the folder ExecutableFolder reports.
TEST(ModelFolder, ExecutableFolderHoldsThisTestProgram) {
    const fs::path folder = fs::u8path(ExecutableFolder());
    ASSERT_FALSE(folder.empty());
#ifdef _WIN32
    EXPECT_TRUE(fs::is_regular_file(folder / "app_tests.exe")) << folder;
#else
    EXPECT_TRUE(fs::is_regular_file(folder / "app_tests")) << folder;
#endif
}

}  // namespace
}  // namespace orv
