/*
 * Chooses the language-model folder and records how it got there. ChooseModelLocation walks the
 * three steps and appends each place it passes over to `searched` through the `looked` lambda,
 * returning the folder together with that trail. FindModelLocation feeds it the executable's
 * folder and TESSDATA_PREFIX, which EnvironmentValue reads from the wide environment on Windows.
 */
#include "app/ModelLocation.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <vector>

#include "Common/WideArguments.h"
#endif

namespace orv {

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The path as the platform writes it ("C:\ocr\tessdata" on Windows), for reports.
std::string Shown(const std::filesystem::path& path) {
    return path.lexically_normal().make_preferred().u8string();
}

}  // namespace

ModelLocation ChooseModelLocation(const std::string& executableFolder,
                                  const std::optional<std::string>& tessdataPrefix,
                                  const std::string& builtIn) {
    // Each place looked at, in order, up to the one taken.
    std::string searched;
    // Steps are joined with "; ", so the first one gets no leading separator.
    const auto looked = [&searched](const std::string& step) {
        searched += (searched.empty() ? "" : "; ") + step;
    };
    if (!executableFolder.empty()) {
        const std::filesystem::path beside = std::filesystem::u8path(executableFolder) / "tessdata";
        std::error_code error;
        if (std::filesystem::is_directory(beside, error)) {
            // When this folder is taken nothing was passed over, so `searched` holds a description
            // of the folder itself instead of a trail.
            return {beside.u8string(), "the folder tessdata beside the worker"};
        }
        // Example: executable folder "C:/ocr" adds `no folder "C:\ocr\tessdata" beside the
        // worker`.
        looked("no folder " + Quoted(Shown(beside)) + " beside the worker");
    }
    // A value that is set but empty falls through here, and the trail then reads "TESSDATA_PREFIX
    // not set".
    if (tessdataPrefix && !tessdataPrefix->empty()) {
        looked("named by TESSDATA_PREFIX");
        return {*tessdataPrefix, searched};
    }
    looked("TESSDATA_PREFIX not set");
    looked(builtIn.empty() ? "no default folder in this build" : "the build's default");
    // With an empty builtIn the folder is empty too, so callers must handle having no folder at
    // all.
    return {builtIn, searched};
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
    return error ? std::string() : self.parent_path().u8string();
#endif
}

std::optional<std::string> EnvironmentValue(const char* name) {
#ifdef _WIN32
    // The narrow environment is in the ANSI code page, which cannot hold every folder name.
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = _wgetenv(wideName.c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return Utf8FromWide(value);
#else
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
#endif
}

ModelLocation FindModelLocation(const std::string& builtIn) {
    return ChooseModelLocation(ExecutableFolder(), EnvironmentValue("TESSDATA_PREFIX"), builtIn);
}

}  // namespace orv
