#include "job/FileIO.h"

#include "job/PlatformFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace orv {

namespace {

[[noreturn]] void Fail(const char* beginning, const std::string& pathUtf8, int error) {
    throw std::runtime_error(std::string(beginning) + "\"" + pathUtf8 +
                             "\": " + std::strerror(error));
}

// The path as reports show it: UTF-8, with each NUL written as the JSON escape that put it
// there, so that the report neither ends at it nor hides it.
std::string PathForReport(const UString& path) {
    std::string text = path.ToUTF8String();
    for (size_t at = text.find('\0'); at != std::string::npos; at = text.find('\0', at + 6)) {
        text.replace(at, 1, "\\u0000");
    }
    return text;
}

// The platform layers take NUL-terminated paths; a NUL unit inside the text would silently
// open a different, shorter path.
bool HoldsNul(const UString& path) {
    for (size_t i = 0; i < path.Length(); ++i) {
        if (path.Units()[i] == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

void ReadFileBytes(const UString& path, std::vector<unsigned char>& bytes) {
    const std::string pathUtf8 = PathForReport(path);
    detail::PlatformFile file;
    const int openError = HoldsNul(path) ? EINVAL : file.OpenForReading(path);
    if (openError != 0) {
        Fail("Cannot open input file ", pathUtf8, openError);
    }
    std::uint64_t length = 0;
    int error = file.Length(length);
    if (error == 0 && length > bytes.max_size()) {
        error = EFBIG;
    }
    if (error == 0) {
        bytes.resize(static_cast<size_t>(length));
        error = file.ReadAll(bytes.data(), bytes.size());
    }
    file.Close();
    if (error != 0) {
        Fail("Cannot read input file ", pathUtf8, error);
    }
}

std::optional<std::uint64_t> ReadableFileLength(const UString& path) {
    detail::PlatformFile file;
    std::uint64_t length = 0;
    if (HoldsNul(path) || file.OpenForReading(path) != 0 || file.Length(length) != 0) {
        return std::nullopt;
    }
    return length;
}

void WriteFileBytes(const UString& path, const std::string& text) {
    const std::string pathUtf8 = PathForReport(path);
    detail::PlatformReplacement replacement;
    const int openError = HoldsNul(path) ? EINVAL : replacement.Begin(path);
    if (openError != 0) {
        Fail("Cannot open output file ", pathUtf8, openError);
    }
    int error = replacement.WriteAll(text.data(), text.size());
    if (error == 0) {
        error = replacement.Commit();
    }
    if (error != 0) {
        Fail("Cannot write output file ", pathUtf8, error);
    }
}

}  // namespace orv
