#pragma once

// Fresh scratch folders and UTF-8 path text for tests, alike on POSIX and Windows.

#include <atomic>
#include <chrono>
#include <filesystem>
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

/// A new empty folder `prefix-...` under the system's temporary folder, named uniquely for this
/// process and call (what mkdtemp does on POSIX).
inline std::filesystem::path MakeScratchFolder(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    std::minstd_rand random(static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ ProcessId()));
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
        const std::filesystem::path folder =
            base / (prefix + "-" + std::to_string(ProcessId()) + "-" + std::to_string(counter++) +
                    "-" + std::to_string(random() % 1000000));
        std::error_code error;
        if (std::filesystem::create_directory(folder, error)) {
            return folder;
        }
        if (error) {
            throw std::filesystem::filesystem_error("cannot create a scratch folder", folder,
                                                    error);
        }
    }
}

/// The path as UTF-8 text with '/' separators (which Windows accepts too).
inline std::string Utf8(const std::filesystem::path& path) {
    return path.generic_u8string();
}

/// The path named by UTF-8 text.
inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::u8path(utf8);
}

}  // namespace orv::test
