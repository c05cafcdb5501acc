#include "app/JobPathArgument.h"

#include "Common/Exception.h"

namespace orv {

UString JobPathFromArgument(const char* argument) {
#ifdef _WIN32
    // The narrow argument vector of a Windows process is in the ANSI code page, Windows-1252.
    return UString(argument, -1, UStringEncoding::WinAnsi);
#else
    // Linux file names are the bytes themselves, UTF-8 by convention. Bytes that are not UTF-8
    // still give a path, so that the run ends in a clear "cannot open" report naming it.
    try {
        return UString(argument, -1, UStringEncoding::UTF8);
    } catch (const Uni::UnicodeException&) {
        return UString(argument, -1, UStringEncoding::WinAnsi);
    }
#endif
}

}  // namespace orv
