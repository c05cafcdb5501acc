#pragma once

#include "Common/UStringImpl.h"

#include <cstddef>
#include <cstdint>

namespace orv {
namespace detail {

/// One open file of the platform's own file layer. Every operation returns 0 on success or the
/// platform's error number; the file is closed on destruction.
class PlatformFile {
  public:
    PlatformFile() = default;
    ~PlatformFile();
    PlatformFile(const PlatformFile&) = delete;
    PlatformFile& operator=(const PlatformFile&) = delete;

    /// Opens an existing regular file as raw bytes, with no sharing restriction. Directories,
    /// pipes and devices are refused so that reading them can neither fail late nor block.
    int OpenForReading(const UString& path);
    /// Creates or truncates a file for raw writing, with no sharing restriction; never blocks.
    int OpenForWriting(const UString& path);
    /// Seeks to the end, takes the position as the length and seeks back to the start.
    int Length(std::uint64_t& length);
    /// Reads exactly `count` bytes (EIO when the file ends early).
    int ReadAll(void* data, size_t count);
    /// Writes all `count` bytes.
    int WriteAll(const void* data, size_t count);
    /// Closes the file; the outcome is not examined.
    void Close();

  private:
#ifdef _WIN32
    void* stream_ = nullptr;  // FILE*
#else
    int descriptor_ = -1;
#endif
};

}  // namespace detail
}  // namespace orv
