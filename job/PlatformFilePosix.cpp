#include "job/PlatformFile.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {
namespace detail {

namespace {

// Paths reach the kernel as the UTF-8 form of the UTF-16 text.
std::string NativePath(const UString& path) {
    return path.ToUTF8String();
}

}  // namespace

PlatformFile::~PlatformFile() {
    Close();
}

int PlatformFile::OpenForReading(const UString& path) {
    Close();
    // O_NONBLOCK: opening a FIFO without a writer must not wait; it is refused below anyway.
    const int descriptor = ::open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return errno;
    }
    struct stat status {};
    int error = 0;
    if (::fstat(descriptor, &status) != 0) {
        error = errno;
    } else if (S_ISDIR(status.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(status.st_mode)) {
        error = EINVAL;
    } else {
        const int flags = ::fcntl(descriptor, F_GETFL);
        if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            error = errno;
        }
    }
    if (error != 0) {
        ::close(descriptor);
        return error;
    }
    descriptor_ = descriptor;
    return 0;
}

int PlatformFile::OpenForWriting(const UString& path) {
    Close();
    // O_NONBLOCK: a FIFO without a reader fails at once (ENXIO) instead of hanging the run.
    const int descriptor = ::open(NativePath(path).c_str(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return errno;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(descriptor);
        return error;
    }
    descriptor_ = descriptor;
    return 0;
}

int PlatformFile::Length(std::uint64_t& length) {
    length = 0;
    const off_t end = ::lseek(descriptor_, 0, SEEK_END);
    if (end < 0) {
        return errno;
    }
    if (::lseek(descriptor_, 0, SEEK_SET) < 0) {
        return errno;
    }
    length = static_cast<std::uint64_t>(end);
    return 0;
}

int PlatformFile::ReadAll(void* data, size_t count) {
    char* next = static_cast<char*>(data);
    while (count > 0) {
        const ssize_t got = ::read(descriptor_, next, count);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (got == 0) {
            return EIO;  // the file became shorter after its length was taken
        }
        next += got;
        count -= static_cast<size_t>(got);
    }
    return 0;
}

int PlatformFile::WriteAll(const void* data, size_t count) {
    const char* next = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t put = ::write(descriptor_, next, count);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (put == 0) {
            return EIO;
        }
        next += put;
        count -= static_cast<size_t>(put);
    }
    return 0;
}

void PlatformFile::Close() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

}  // namespace detail
}  // namespace orv
