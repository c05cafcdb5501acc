/*
 * Decodes a command-line path as UTF-8, falling back to Windows-1252 when UTF-8 decoding raises.
 */
#include "app/JobPathArgument.h"

#include "Common/Exception.h"

namespace orv {

UString JobPathFromArgument(const char* argument) {
    try {
        return UString(argument, -1, UStringEncoding::UTF8);
    } catch (const Uni::UnicodeException&) {
        return UString(argument, -1, UStringEncoding::WinAnsi);
    }
}

}  // namespace orv
