#include "job/PlatformFile.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <share.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace orv {
namespace detail {

namespace {

// The wide C runtime takes the UTF-16 units as they stand.
std::wstring NativePath(const UString& path) {
    return path.ToWString();
}

FILE* Stream(void* stream) {
    return static_cast<FILE*>(stream);
}

}  // namespace

PlatformFile::~PlatformFile() {
    Close();
}

int PlatformFile::OpenForReading(const UString& path) {
    Close();
    const std::wstring native = NativePath(path);
    struct _stat64 status {};
    if (_wstat64(native.c_str(), &status) == 0 && (status.st_mode & _S_IFMT) != _S_IFREG) {
        return (status.st_mode & _S_IFMT) == _S_IFDIR ? EISDIR : EINVAL;
    }
    FILE* stream = _wfsopen(native.c_str(), L"rb", _SH_DENYNO);
    if (stream == nullptr) {
        return errno;
    }
    stream_ = stream;
    return 0;
}

int PlatformFile::OpenForWriting(const UString& path) {
    Close();
    FILE* stream = _wfsopen(NativePath(path).c_str(), L"wb", _SH_DENYNO);
    if (stream == nullptr) {
        return errno;
    }
    stream_ = stream;
    return 0;
}

int PlatformFile::Length(std::uint64_t& length) {
    length = 0;
    if (_fseeki64(Stream(stream_), 0, SEEK_END) != 0) {
        return errno;
    }
    const __int64 end = _ftelli64(Stream(stream_));
    if (end < 0) {
        return errno;
    }
    if (_fseeki64(Stream(stream_), 0, SEEK_SET) != 0) {
        return errno;
    }
    length = static_cast<std::uint64_t>(end);
    return 0;
}

int PlatformFile::ReadAll(void* data, size_t count) {
    errno = 0;
    if (count != 0 && std::fread(data, 1, count, Stream(stream_)) != count) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

int PlatformFile::WriteAll(const void* data, size_t count) {
    errno = 0;
    if (count != 0 && std::fwrite(data, 1, count, Stream(stream_)) != count) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

void PlatformFile::Close() {
    if (stream_ != nullptr) {
        std::fclose(Stream(stream_));
        stream_ = nullptr;
    }
}

}  // namespace detail
}  // namespace orv
