#pragma once

// A temporary language-data folder holding links to some of the installed models.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace orv {

class ModelFolderFixture : public ::testing::Test {
  protected:
    void TearDown() override {
        if (!m_path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }

    /// Creates the folder with links to the installed `models` ("eng", "osd", ...).
    void MakeFolder(const std::vector<std::string>& models) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orv-models-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        m_path = pattern;
        for (const std::string& model : models) {
            const std::string file = model + ".traineddata";
            std::filesystem::create_symlink(std::filesystem::path(ORV_TESSDATA_DIR) / file,
                                            std::filesystem::path(m_path) / file);
        }
    }

    /// The folder's path.
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

}  // namespace orv
