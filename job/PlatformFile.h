#pragma once

#include "Common/UStringImpl.h"

#include <cstddef>
#include <cstdint>
#include <string>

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
    /// Seeks to the end, takes the position as the length and seeks back to the start.
    int Length(std::uint64_t& length);
    /// Reads exactly `count` bytes (EIO when the file ends early).
    int ReadAll(void* data, size_t count);
    /// Closes the file; the outcome is not examined.
    void Close();

  private:
#ifdef _WIN32
    void* m_stream = nullptr;  // FILE*
#else
    int m_descriptor = -1;
#endif
};

/// Replaces a whole file in one step, so that the file's path always holds either its earlier
/// content or the complete new one. The new content goes into a temporary file in the same folder
/// as the file it replaces; Commit moves it over that file. A temporary file that was not
/// committed is removed on destruction. Every operation returns 0 or the platform's error number.
class PlatformReplacement {
  public:
    PlatformReplacement() = default;
    ~PlatformReplacement();
    PlatformReplacement(const PlatformReplacement&) = delete;
    PlatformReplacement& operator=(const PlatformReplacement&) = delete;

    /// Finds the file `path` names (following symbolic links, so that a link keeps pointing at
    /// the new content) and creates the temporary file beside it. Refuses a target that exists
    /// and is not a regular file (a directory, pipe or device) or that may not be written.
    int Begin(const UString& path);
    /// Appends all `count` bytes to the temporary file.
    int WriteAll(const void* data, size_t count);
    /// Flushes the temporary file to the disk, closes it and moves it over the target.
    int Commit();

  private:
    void Discard();

#ifdef _WIN32
    std::wstring m_target;
    std::wstring m_temporary;
#else
    std::string m_target;
    std::string m_temporary;
#endif
    int m_descriptor = -1;
};

}  // namespace detail
}  // namespace orv
