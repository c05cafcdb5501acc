/*
 * Converts the wide Windows command line to UTF-8 and hands it to a narrow entry point.
 * Utf8FromWide sizes the output with one WideCharToMultiByte call and fills it with a second.
 * Utf8Arguments keeps the converted strings plus a null-terminated pointer vector over them, which
 * RunWithUtf8Arguments passes to `run`.
 */
#include "Common/WideArguments.h"

#ifdef _WIN32

#include <windows.h>

namespace orv {

std::string Utf8FromWide(const std::wstring& text) {
    if (text.empty()) {
        return std::string();
    }
    const int wideLength = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
    // A failed sizing call yields an empty string rather than raising.
    if (length <= 0) {
        return std::string();
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, bytes.data(), length, nullptr,
                        nullptr);
    return bytes;
}

Utf8Arguments::Utf8Arguments(int argc, const wchar_t* const argv[]) {
    for (int i = 0; i < argc; ++i) {
        m_texts.push_back(Utf8FromWide(argv[i] != nullptr ? argv[i] : L""));
    }
    // Pointers are taken only after every string is stored, since growth of m_texts would move
    // short strings and leave earlier pointers dangling.
    for (const std::string& text : m_texts) {
        m_pointers.push_back(text.c_str());
    }
    m_pointers.push_back(nullptr);
}

int RunWithUtf8Arguments(int argc, const wchar_t* const argv[],
                         int (*run)(int argc, const char* const argv[])) {
    // The strings live only until `run` returns, so `run` must not keep the pointers.
    const Utf8Arguments arguments(argc, argv);
    return run(arguments.Count(), arguments.Vector());
}

}  // namespace orv

#endif
