#pragma once

#include "Common/OrvTypes.h"

namespace orv {
namespace Uni {

/// Unicode unit of a PDFDocEncoding byte; undefined positions give U+FFFD.
UInt16 PDFDocToUnit(byte value);

/// Unicode unit of a Windows-1252 byte; undefined positions give U+FFFD.
UInt16 WinAnsiToUnit(byte value);

}  // namespace Uni
}  // namespace orv
