#include "Common/CodePageTables.h"

namespace orv {
namespace Uni {

UInt16 PDFDocToUnit(byte value) {
    return value;
}
UInt16 WinAnsiToUnit(byte value) {
    return value;
}

}  // namespace Uni
}  // namespace orv
