#include "job/PlatformFile.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "job/WindowsPaths.h"

namespace orv {
namespace detail {

namespace {

// The UTF-16 units as they stand, in the extended-length form: no file function stops at 260
// characters then, whether or not the system allows long paths.
std::wstring NativePath(const UString& path) {
    return ExtendedLengthPath(path.ToWString());
}

FILE* Stream(void* stream) {
    return static_cast<FILE*>(stream);
}

// The C runtime's error number nearest to a Win32 error, for the report's description.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
        case ERROR_UNABLE_TO_REMOVE_REPLACED:
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_INVALID_NAME:
            return EINVAL;
        default:
            return EIO;
    }
}

// The folder part of `path` (an extended-length path) with its final separator.
std::wstring FolderOf(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// The path of the file a symbolic link (or junction) finally names. A link whose target does
// not exist keeps its own path.
int FollowLinks(const std::wstring& path, std::wstring& target) {
    target = path;
    const HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : ErrnoOf(error);
    }
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, &buffer[0], static_cast<DWORD>(buffer.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= buffer.size()) {
        // Too small: `length` is the size needed, its terminating NUL included.
        buffer.assign(length, L'\0');
        length = GetFinalPathNameByHandleW(handle, &buffer[0], static_cast<DWORD>(buffer.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    const DWORD error = length == 0 ? GetLastError() : ERROR_SUCCESS;
    CloseHandle(handle);
    if (length == 0 || length >= buffer.size()) {
        return length == 0 ? ErrnoOf(error) : ENAMETOOLONG;
    }
    buffer.resize(length);
    target = buffer;
    return 0;
}

// Whether an open handle is something other than a file on a disk: a device (NUL, CON, COM1...)
// or a pipe. The C runtime's status does not tell every device apart; the handle's type does.
bool IsDiskFile(HANDLE handle) {
    return GetFileType(handle) == FILE_TYPE_DISK;
}

// Whether `path` names an existing device or pipe (false when it cannot be opened at all).
bool NamesDevice(const std::wstring& path) {
    const HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool device = !IsDiskFile(handle);
    CloseHandle(handle);
    return device;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Moves the finished temporary file to the target's name. An existing file is replaced with
// ReplaceFileW, so that the new one keeps its attributes, security and creation time (a plain
// move would give it those of the temporary file, which took its folder's); a new one is moved
// into place.
DWORD MoveIntoPlace(const std::wstring& temporary, const std::wstring& target) {
    if (Exists(target)) {
        // A file held open without sharing its deletion cannot be replaced; told before
        // ReplaceFileW starts, which (Wine's at least) leaves a file of its own behind when it
        // fails so.
        const HANDLE held = CreateFileW(
            target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (held == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
                return error;
            }
        } else {
            CloseHandle(held);
        }
        if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            return ERROR_SUCCESS;
        }
        const DWORD error = GetLastError();
        if (Exists(target)) {
            return error;  // the earlier file stays as it was
        }
        // It went away meanwhile (or ReplaceFileW removed it before it failed, which its
        // documentation allows): the complete new file takes its place.
    }
    return MoveFileExW(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? ERROR_SUCCESS
               : GetLastError();
}

}  // namespace

PlatformFile::~PlatformFile() {
    Close();
}

int PlatformFile::OpenForReading(const UString& path) {
    Close();
    // Reserved names open devices wherever they stand (CON waits for the keyboard).
    if (NamesReservedDevice(path.ToWString())) {
        return EINVAL;
    }
    const std::wstring native = NativePath(path);
    const DWORD attributes = GetFileAttributesW(native.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return EISDIR;
    }
    FILE* stream = _wfsopen(native.c_str(), L"rb", _SH_DENYNO);
    if (stream == nullptr) {
        return errno;
    }
    // Pipes and the devices a "\\.\" path names are no files to read whole.
    if (!IsDiskFile(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))))) {
        std::fclose(stream);
        return EINVAL;
    }
    m_stream = stream;
    return 0;
}

int PlatformFile::Length(std::uint64_t& length) {
    length = 0;
    if (_fseeki64(Stream(m_stream), 0, SEEK_END) != 0) {
        return errno;
    }
    const __int64 end = _ftelli64(Stream(m_stream));
    if (end < 0) {
        return errno;
    }
    if (_fseeki64(Stream(m_stream), 0, SEEK_SET) != 0) {
        return errno;
    }
    length = static_cast<std::uint64_t>(end);
    return 0;
}

int PlatformFile::ReadAll(void* data, size_t count) {
    errno = 0;
    if (count != 0 && std::fread(data, 1, count, Stream(m_stream)) != count) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

void PlatformFile::Close() {
    if (m_stream != nullptr) {
        std::fclose(Stream(m_stream));
        m_stream = nullptr;
    }
}

PlatformReplacement::~PlatformReplacement() {
    Discard();
}

int PlatformReplacement::Begin(const UString& path) {
    Discard();
    const std::wstring given = path.ToWString();
    if (given.empty()) {
        return ENOENT;
    }
    // A device is no file to replace, and the temporary file beside a stream name would become a
    // stream of the file itself.
    if (NamesReservedDevice(given) || NamesStream(given)) {
        return EINVAL;
    }
    const std::wstring native = NativePath(path);
    m_target = native;
    DWORD attributes = GetFileAttributesW(native.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        if (const int error = FollowLinks(native, m_target); error != 0) {
            return error;
        }
        attributes = GetFileAttributesW(m_target.c_str());
    }
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return EISDIR;
        }
        // Replacing a read-only file would override what its owner asked for.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            return EACCES;
        }
    }
    // Devices and pipes a "\\.\" path names (\\.\COM1, \\.\pipe\...) are no files either.
    if (NamesDevice(m_target)) {
        return EINVAL;
    }
    // A name of the worker's own, made unique by the process id; _O_EXCL never reuses a file
    // someone else left there.
    const std::wstring stem = FolderOf(m_target) + L".ocr-worker-" + std::to_wstring(_getpid());
    for (int attempt = 0; attempt < 100 && m_descriptor < 0; ++attempt) {
        const std::wstring candidate = stem + L"-" + std::to_wstring(attempt) + L".tmp";
        const int descriptor =
            _wopen(candidate.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                   _S_IREAD | _S_IWRITE);
        if (descriptor >= 0) {
            m_descriptor = descriptor;
            m_temporary = candidate;
        } else if (errno != EEXIST) {
            return errno;
        }
    }
    return m_descriptor >= 0 ? 0 : EEXIST;
}

int PlatformReplacement::WriteAll(const void* data, size_t count) {
    const char* next = static_cast<const char*>(data);
    while (count > 0) {
        const unsigned int chunk = count > 0x40000000u ? 0x40000000u : static_cast<unsigned>(count);
        const int put = _write(m_descriptor, next, chunk);
        if (put < 0) {
            return errno;
        }
        if (put == 0) {
            return ENOSPC;
        }
        next += put;
        count -= static_cast<size_t>(put);
    }
    return 0;
}

int PlatformReplacement::Commit() {
    // The content reaches the disk before the name does: after a crash the path holds the earlier
    // file or the whole new one, never an empty file.
    int error = _commit(m_descriptor) == 0 ? 0 : errno;
    const int closeError = _close(m_descriptor) == 0 ? 0 : errno;
    m_descriptor = -1;
    if (error == 0) {
        error = closeError;
    }
    if (error == 0) {
        const DWORD moveError = MoveIntoPlace(m_temporary, m_target);
        error = moveError == ERROR_SUCCESS ? 0 : ErrnoOf(moveError);
    }
    if (error != 0) {
        Discard();
        return error;
    }
    m_temporary.clear();
    return 0;
}

void PlatformReplacement::Discard() {
    if (m_descriptor >= 0) {
        _close(m_descriptor);
        m_descriptor = -1;
    }
    if (!m_temporary.empty()) {
        _wunlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

}  // namespace detail
}  // namespace orv
