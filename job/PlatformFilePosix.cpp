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

// As many links in a row as the kernel itself follows before it gives up.
constexpr int kMaxLinksFollowed = 40;

// The folder part of `path` with its final '/', or "" for a name in the working folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows symbolic links from `path` to the object they finally name, which need not exist; a
// relative link is read from the folder the link lies in.
int FollowLinks(std::string path, std::string& target, struct stat& status, bool& exists) {
    exists = false;
    for (int hops = 0; hops <= kMaxLinksFollowed; ++hops) {
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                return errno;
            }
            target = path;
            return 0;
        }
        if (!S_ISLNK(status.st_mode)) {
            exists = true;
            target = path;
            return 0;
        }
        std::string link(static_cast<size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), &link[0], link.size());
        if (length < 0) {
            return errno;
        }
        if (static_cast<size_t>(length) >= link.size()) {
            return ENAMETOOLONG;  // the link changed while it was read
        }
        link.resize(static_cast<size_t>(length));
        path = !link.empty() && link[0] == '/' ? link : FolderOf(path) + link;
    }
    return ELOOP;
}

int CloseChecked(int descriptor) {
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    return ::close(descriptor) == 0 || errno == EINTR ? 0 : errno;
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
    m_descriptor = descriptor;
    return 0;
}

int PlatformFile::Length(std::uint64_t& length) {
    length = 0;
    const off_t end = ::lseek(m_descriptor, 0, SEEK_END);
    if (end < 0) {
        return errno;
    }
    if (::lseek(m_descriptor, 0, SEEK_SET) < 0) {
        return errno;
    }
    length = static_cast<std::uint64_t>(end);
    return 0;
}

int PlatformFile::ReadAll(void* data, size_t count) {
    char* next = static_cast<char*>(data);
    while (count > 0) {
        const ssize_t got = ::read(m_descriptor, next, count);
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

void PlatformFile::Close() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
}

PlatformReplacement::~PlatformReplacement() {
    Discard();
}

int PlatformReplacement::Begin(const UString& path) {
    Discard();
    const std::string native = NativePath(path);
    if (native.empty()) {
        return ENOENT;
    }
    struct stat status {};
    bool exists = false;
    if (const int error = FollowLinks(native, m_target, status, exists); error != 0) {
        return error;
    }
    if (exists) {
        // Renaming over a pipe or a device would replace it with a file nobody reads.
        if (S_ISDIR(status.st_mode)) {
            return EISDIR;
        }
        if (!S_ISREG(status.st_mode)) {
            return EINVAL;
        }
        // A file the worker could not have opened for writing stays refused.
        if (::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0) {
            return errno;
        }
    }
    // A name of the worker's own, made unique by the process id; O_EXCL never reuses a file
    // someone else left there.
    const std::string stem = FolderOf(m_target) + ".ocr-worker-" + std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = stem + "-" + std::to_string(attempt) + ".tmp";
        const int descriptor =
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            m_descriptor = descriptor;
            m_temporary = candidate;
            break;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    if (m_descriptor < 0) {
        return EEXIST;
    }
    // The new content keeps the permissions of the file it replaces.
    if (exists && ::fchmod(m_descriptor, status.st_mode & 07777) != 0) {
        const int error = errno;
        Discard();
        return error;
    }
    return 0;
}

int PlatformReplacement::WriteAll(const void* data, size_t count) {
    const char* next = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t put = ::write(m_descriptor, next, count);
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

int PlatformReplacement::Commit() {
    // The content reaches the disk before the name does: after a crash the path holds the earlier
    // file or the whole new one, never an empty file.
    int error = ::fsync(m_descriptor) == 0 ? 0 : errno;
    const int closeError = CloseChecked(m_descriptor);
    m_descriptor = -1;
    if (error == 0) {
        error = closeError;
    }
    if (error == 0 && ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        Discard();
        return error;
    }
    m_temporary.clear();
    // Makes the new name itself durable. The result is in place whatever this answers, so a
    // failure here does not turn the run into a failed one.
    const std::string folder = FolderOf(m_target);
    const int directory =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return 0;
}

void PlatformReplacement::Discard() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

}  // namespace detail
}  // namespace orv
