#pragma once

// The wide (UTF-16) command line and environment of a Windows process, as the UTF-8 text the rest
// of the program works with: the narrow forms are in the ANSI code page, which cannot hold every
// name.

#ifdef _WIN32

#include <string>
#include <vector>

namespace orv {

/// The wide argument vector of a Windows process as UTF-8 strings, with a C-style vector over
/// them. A lone surrogate (possible in a Windows name) becomes U+FFFD.
class Utf8Arguments {
  public:
    Utf8Arguments(int argc, const wchar_t* const argv[]);
    int Count() const { return static_cast<int>(m_pointers.size()) - 1; }
    /// argv-style: Count() strings followed by a null pointer.
    const char* const* Vector() const { return m_pointers.data(); }

  private:
    std::vector<std::string> m_texts;
    std::vector<const char*> m_pointers;
};

/// What a program's wmain does: runs the program's narrow entry with the wide command line as UTF-8
/// arguments, and returns its status.
int RunWithUtf8Arguments(int argc, const wchar_t* const argv[],
                         int (*run)(int argc, const char* const argv[]));

/// UTF-8 of a wide (UTF-16) text; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(const std::wstring& text);

}  // namespace orv

#endif
