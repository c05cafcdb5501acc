#pragma once

// How the Windows file layer reads a path before it opens anything: the names Windows takes for
// devices, stream names, and the extended-length form that lifts the 260-character limit.

#ifdef _WIN32

#include <string>

namespace orv {
namespace detail {

/// True when the path's last name is one Windows reserves for a device, whatever its extension
/// and letter case: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0 to COM9 and LPT0 to LPT9 (also with
/// the superscript digits 1, 2 and 3). "NUL.txt", "con .json" and "C:\dir\Lpt1.tar.gz" all name
/// a device.
bool NamesReservedDevice(const std::wstring& path);

/// True when the path's last name holds a colon, which names an alternate data stream of a file
/// ("r.json:stream"); a drive ("C:") is no stream.
bool NamesStream(const std::wstring& path);

/// The path made absolute and normalised by the system (separators, "." and "..", trailing dots
/// and blanks), with the extended-length prefix ("\\?\C:\..." or "\\?\UNC\server\...") that lets
/// every file function take it past 260 characters whatever the system's settings. Paths that
/// already carry a "\\?\" or "\\.\" prefix, and device paths the system makes of a name, are
/// returned as they are; so is a path the system cannot make absolute.
std::wstring ExtendedLengthPath(const std::wstring& path);

}  // namespace detail
}  // namespace orv

#endif
