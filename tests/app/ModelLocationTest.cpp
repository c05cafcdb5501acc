// Where the worker looks for its language models: tessdata beside the executable, else
// TESSDATA_PREFIX, else the compiled-in folder; and what it says it looked at.

#include "app/ModelLocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The layout is the same as in the folder test. Here the scratch folder is owned by a
// ScratchFolder member that is created and removed with the fixture, so no TearDown is needed.
class ModelLocationRule : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(m_scratch / "with" / "tessdata");
        fs::create_directories(m_scratch / "without");
        fs::create_directories(m_scratch / "file");
        std::ofstream(m_scratch / "file" / "tessdata") << "not a folder";
    }

    std::string Folder(const char* name) const {
        return *name == '\0' ? std::string() : test::Utf8(m_scratch / name);
    }
    // The tessdata folder under `name` as reports show it.
    std::string Shown(const char* name) const {
        // lexically_normal drops redundant "." and ".." parts, and make_preferred turns separators
        // into the native ones (backslashes on Windows). The result is quoted, matching how the
        // search report must show a folder it passed over.
        return "\"" +
               (m_scratch / name / "tessdata").lexically_normal().make_preferred().u8string() +
               "\"";
    }

    // m_folder must stay declared before m_scratch: members are built in declaration order, and
    // m_scratch reads m_folder's path.
    test::ScratchFolder m_folder{"orv-models"};
    const fs::path m_scratch = m_folder.Path();
};

// The prefix is optional, so unset (nullopt) differs from an empty string. The empty-string case
// still expects the built-in folder, because an empty prefix counts as unset. The searched text
// lists each place looked at, in order, joined by "; ".
TEST_F(ModelLocationRule, BesideTheExecutableThenEnvironmentThenBuiltIn) {
    struct Case {
        const char* name;
        const char* executableFolder;       // under the scratch folder; "" when unknown
        std::optional<std::string> prefix;  // TESSDATA_PREFIX; nothing when unset
        const char* builtIn;
        const char* expected;  // "beside", "prefix", "built-in" or "" (none)
        std::string searched;  // "{without}" / "{file}" stand for the folder passed over
    };
    const Case cases[] = {
        {"BesideWinsOverPrefix", "with", "/env/models", "/built/in", "beside",
         "the folder tessdata beside the worker"},
        {"BesideWithoutPrefix", "with", std::nullopt, "/built/in", "beside",
         "the folder tessdata beside the worker"},
        {"NoFolderBesideTakesPrefix", "without", "/env/models", "/built/in", "prefix",
         "no folder {without} beside the worker; named by TESSDATA_PREFIX"},
        {"AFileNamedTessdataIsNoFolder", "file", "/env/models", "/built/in", "prefix",
         "no folder {file} beside the worker; named by TESSDATA_PREFIX"},
        {"UnknownExecutableTakesPrefix", "", "/env/models", "/built/in", "prefix",
         "named by TESSDATA_PREFIX"},
        {"EmptyPrefixCountsAsUnset", "without", "", "/built/in", "built-in",
         "no folder {without} beside the worker; TESSDATA_PREFIX not set; the build's default"},
        {"NothingSetTakesBuiltIn", "", std::nullopt, "/built/in", "built-in",
         "TESSDATA_PREFIX not set; the build's default"},
        {"NoDefaultInTheBuild", "without", std::nullopt, "", "",
         "no folder {without} beside the worker; TESSDATA_PREFIX not set; no default folder in "
         "this build"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case name to every failure reported during this iteration.
        SCOPED_TRACE(c.name);
        const ModelLocation location =
            ChooseModelLocation(Folder(c.executableFolder), c.prefix, c.builtIn);
        // An empty label means no folder was chosen, as in NoDefaultInTheBuild, where the built-in
        // folder is empty too.
        const std::string expected = std::string(c.expected) == "beside"
                                         ? test::Utf8(m_scratch / "with" / "tessdata")
                                     : std::string(c.expected) == "prefix"   ? "/env/models"
                                     : std::string(c.expected) == "built-in" ? "/built/in"
                                                                             : "";
        // u8path("") is an empty path, so this also checks that location.folder is empty when
        // nothing was found.
        EXPECT_EQ(fs::u8path(expected), fs::u8path(location.folder));
        std::string searched = c.searched;
        // Placeholders are expanded here because the scratch path is only known at run time. For
        // example, "no folder {without} beside the worker; ..." becomes "no folder
        // \"<scratch>/without/tessdata\" beside the worker; ...". Only the first occurrence of
        // each mark is replaced.
        for (const char* passed : {"without", "file"}) {
            const std::string mark = std::string("{") + passed + "}";
            if (const size_t at = searched.find(mark); at != std::string::npos) {
                searched.replace(at, mark.size(), Shown(passed));
            }
        }
        // The report must match exactly, including the order of the places searched and the
        // separators.
        EXPECT_EQ(searched, location.searched);
    }
}

TEST(ModelLocation, ExecutableFolderHoldsThisTestProgram) {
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
