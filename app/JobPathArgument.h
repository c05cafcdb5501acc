#pragma once

#include "Common/UStringImpl.h"

#include <string>
#include <vector>

namespace orv {

/// The job file's path from the command-line argument's bytes: UTF-8 (on Windows the wide
/// command line converted, see Utf8Arguments); bytes that are not UTF-8 are read as Windows-1252,
/// so that such a path still gets a clear "cannot open" report naming it.
UString JobPathFromArgument(const char* argument);

#ifdef _WIN32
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

/// UTF-8 of a wide (UTF-16) text; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(const std::wstring& text);
#endif

}  // namespace orv
