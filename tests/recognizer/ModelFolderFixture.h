#pragma once

// A temporary language-data folder holding links to some of the installed models.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/recognizer/InstalledModels.h"
#include "tests/support/ScratchFolder.h"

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
        m_path = test::MakeScratchFolder("orv-models").string();
        for (const std::string& model : models) {
            const std::string file = model + ".traineddata";
            const std::filesystem::path installed =
                std::filesystem::u8path(test::InstalledModels()) / file;
#ifdef _WIN32
            // Links need privileges on Windows: a copy stands in.
            std::filesystem::copy_file(installed, std::filesystem::path(m_path) / file);
#else
            std::filesystem::create_symlink(installed, std::filesystem::path(m_path) / file);
#endif
        }
    }

    /// The folder's path.
    const std::string& Path() const {
        return m_path;
    }

  private:
    std::string m_path;
};

}  // namespace orv
