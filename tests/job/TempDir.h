#pragma once

// A fresh folder under the system's temporary folder, removed with everything in it.

#include "Common/UStringImpl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace orv::test {

class TempDir {
  public:
    TempDir() {
        static std::atomic<int> counter{0};
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test != nullptr ? test->name() : "none";
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        m_path =
            std::filesystem::temp_directory_path() / ("orv-job-" + std::to_string(ProcessId()) +
                                                      "-" + std::to_string(counter++) + "-" + name);
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// Path of `name` inside the folder, as UTF-8 text.
    std::string File(const std::string& name) const { return Utf8(m_path / PathFromUtf8(name)); }

    /// Writes `bytes` to `name` inside the folder and returns its UTF-8 path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = File(name);
        std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

  private:
    std::filesystem::path m_path;
};

/// The UTF-16 path of a UTF-8 path.
inline UString PathOf(const std::string& utf8) {
    return UString(utf8.data(), utf8.size());
}

/// Whole content of a file, or "<missing>".
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    if (!in) {
        return "<missing>";
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace orv::test
