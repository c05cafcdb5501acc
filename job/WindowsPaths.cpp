#include "job/WindowsPaths.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace orv {
namespace detail {

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool IsDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// The path's last name; a drive-relative name ("C:name") without its drive.
std::wstring LastName(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    if (separator != std::wstring::npos) {
        return path.substr(separator + 1);
    }
    if (path.size() >= 2 && path[1] == L':' && IsDriveLetter(path[0])) {
        return path.substr(2);
    }
    return path;
}

bool IsDeviceDigit(wchar_t c) {
    // The superscript digits one, two and three name devices too.
    return (c >= L'0' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3';
}

}  // namespace

bool NamesReservedDevice(const std::wstring& path) {
    const std::wstring name = LastName(path);
    // Windows reads the name up to its first dot or colon, without the blanks that end it.
    std::wstring base = name.substr(0, name.find_first_of(L".:"));
    while (!base.empty() && base.back() == L' ') {
        base.pop_back();
    }
    for (wchar_t& c : base) {
        if (c >= L'a' && c <= L'z') {
            c = static_cast<wchar_t>(c - L'a' + L'A');
        }
    }
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
        if (base == device) {
            return true;
        }
    }
    return base.size() == 4 && (StartsWith(base, L"COM") || StartsWith(base, L"LPT")) &&
           IsDeviceDigit(base[3]);
}

bool NamesStream(const std::wstring& path) {
    return LastName(path).find(L':') != std::wstring::npos;
}

std::wstring ExtendedLengthPath(const std::wstring& path) {
    if (path.empty() || StartsWith(path, L"\\\\?\\") || StartsWith(path, L"\\\\.\\")) {
        return path;
    }
    std::wstring full(path.size() + MAX_PATH, L'\0');
    DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    if (length >= full.size()) {
        // Too small: `length` is the size needed, its terminating NUL included.
        full.assign(length, L'\0');
        length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    }
    if (length == 0 || length >= full.size()) {
        return path;
    }
    full.resize(length);
    if (StartsWith(full, L"\\\\?\\") || StartsWith(full, L"\\\\.\\")) {
        return full;
    }
    if (StartsWith(full, L"\\\\")) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

}  // namespace detail
}  // namespace orv
