/*
 * Picks the language-model folder. ChooseModelFolder applies the three-step rule to the inputs it
 * is given, ExecutableFolder finds this process's folder, and ModelFolder joins them with the
 * TESSDATA_PREFIX value.
 */
#include "app/ModelFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <vector>
#endif

namespace orv {

std::string ChooseModelFolder(const std::string& executableFolder, const char* tessdataPrefix,
                              const std::string& builtIn) {
    if (!executableFolder.empty()) {
        const std::filesystem::path beside = std::filesystem::u8path(executableFolder) / "tessdata";
        std::error_code error;
        // The error_code overload keeps an unreadable or missing folder from throwing; it just
        // counts as absent.
        if (std::filesystem::is_directory(beside, error)) {
            return beside.u8string();
        }
    }
    // A TESSDATA_PREFIX that is set but empty counts as unset.
    if (tessdataPrefix != nullptr && *tessdataPrefix != '\0') {
        return tessdataPrefix;
    }
    return builtIn;
}

std::string ExecutableFolder() {
#ifdef _WIN32
    // Paths past MAX_PATH are possible: grow until the name fits.
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return std::string();
        }
        // A length equal to the buffer size means the name was cut short, so the buffer doubles:
        // 260, 520, 1040 and so on up to 33280.
        if (length < name.size()) {
            return std::filesystem::path(std::wstring(name.data(), length))
                .parent_path()
                .u8string();
        }
        // Once the buffer has reached 32768 characters the search gives up with an empty result
        // instead of growing further.
        if (name.size() >= 32768) {
            return std::string();
        }
        name.resize(name.size() * 2);
    }
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // /proc/self/exe links to the running binary; when it cannot be read the folder is empty.
    return error ? std::string() : self.parent_path().u8string();
#endif
}

std::string ModelFolder(const std::string& builtIn) {
    return ChooseModelFolder(ExecutableFolder(), std::getenv("TESSDATA_PREFIX"), builtIn);
}

}  // namespace orv
