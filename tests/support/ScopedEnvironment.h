#pragma once

// Sets or removes an environment variable of the test process for as long as the object lives,
// then restores the earlier value. Child processes started meanwhile inherit the change. Values
// are UTF-8; on Windows they go to the wide environment, which child processes receive whole.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orv::test {

class ScopedEnvironment {
  public:
    /// Sets `name` to `value`, or removes it when `value` is nothing.
    ScopedEnvironment(std::string name, const std::optional<std::string>& value)
        : m_name(std::move(name)), m_earlier(Get(m_name)) {
        Put(m_name, value);
    }
    ~ScopedEnvironment() { Put(m_name, m_earlier); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
#ifdef _WIN32
    static std::wstring Wide(const std::string& utf8) {
        std::wstring wide(utf8.size(), L'\0');
        const int length =
            MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                                static_cast<int>(wide.size()));
        wide.resize(static_cast<size_t>(length > 0 ? length : 0));
        return wide;
    }
    static std::optional<std::string> Get(const std::string& name) {
        const wchar_t* value = _wgetenv(Wide(name).c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        const std::wstring wide(value);
        std::string utf8(wide.size() * 3, '\0');
        const int length =
            WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                                static_cast<int>(utf8.size()), nullptr, nullptr);
        utf8.resize(static_cast<size_t>(length > 0 ? length : 0));
        return utf8;
    }
    // Both the C runtime's copy (which _wgetenv reads) and the process's own (which child
    // processes inherit).
    static void Put(const std::string& name, const std::optional<std::string>& value) {
        const std::wstring wideName = Wide(name);
        const std::wstring wideValue = value ? Wide(*value) : std::wstring();
        _wputenv_s(wideName.c_str(), wideValue.c_str());
        SetEnvironmentVariableW(wideName.c_str(), value ? wideValue.c_str() : nullptr);
    }
#else
    static std::optional<std::string> Get(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Put(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
#endif

    std::string m_name;
    std::optional<std::string> m_earlier;
};

}  // namespace orv::test
