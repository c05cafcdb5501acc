#pragma once

// A temporary language-data folder holding links to some of the installed models.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/ScratchFolder.h"
#include "tests/tesseract_recognizer/InstalledModels.h"

namespace orv {

class ModelFolderFixture : public ::testing::Test {
  protected:
    /// Creates the folder with links to the installed `models` ("eng", "osd", ...).
    void MakeFolder(const std::vector<std::string>& models) {
        m_folder.emplace("orv-models");
        m_path = m_folder->Path().string();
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
    std::optional<test::ScratchFolder> m_folder;
    std::string m_path;
};

}  // namespace orv
