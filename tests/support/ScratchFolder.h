#pragma once

// The one scratch folder of the tests, alike on POSIX and Windows, the UTF-8 path text they use,
// and reading back what a test wrote there.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace orv::test {

/// This process's id.
inline int ProcessId() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(::getpid());
#endif
}

/// The path as UTF-8 text with '/' separators (which Windows accepts too).
inline std::string Utf8(const std::filesystem::path& path) {
    return path.generic_u8string();
}

/// The path named by UTF-8 text.
inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::u8path(utf8);
}

/// A new empty folder `prefix-...` under the system's temporary folder, named uniquely for this
/// process and object (what mkdtemp does on POSIX), removed with everything in it when the object
/// goes.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix = "orv-test") {
        static std::atomic<unsigned> counter{0};
        std::minstd_rand random(static_cast<unsigned>(
            std::chrono::steady_clock::now().time_since_epoch().count() ^ ProcessId()));
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (;;) {
            m_path = base / (prefix + "-" + std::to_string(ProcessId()) + "-" +
                             std::to_string(counter++) + "-" + std::to_string(random() % 1000000));
            std::error_code error;
            if (std::filesystem::create_directory(m_path, error)) {
                return;
            }
            if (error) {
                throw std::filesystem::filesystem_error("cannot create a scratch folder", m_path,
                                                        error);
            }
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// The folder.
    const std::filesystem::path& Path() const { return m_path; }

    /// Path of `name` (UTF-8) inside the folder, as UTF-8 text.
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

/// A test with a fresh scratch folder, `m_folder`, with a blank in its name as careless paths
/// have.
class ScratchFolderTest : public ::testing::Test {
  protected:
    ScratchFolder m_scratch{"orv test"};
    const std::filesystem::path m_folder = m_scratch.Path();
};

/// Whole content of the file at `path`; empty when it cannot be read. A read that fails halfway
/// (a /proc file of a process that has just ended) throws from inside the stream buffer whatever
/// the stream's exception mask says, so it is caught here.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    try {
        return std::string(std::istreambuf_iterator<char>(in), {});
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

}  // namespace orv::test
