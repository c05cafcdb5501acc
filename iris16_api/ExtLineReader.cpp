#include "iris16_api/ExtLineReader.h"

#include "idrs/IdrsException.h"
#include "idrs/IdrsValues.h"

namespace orv::iris {
namespace {
// The refusal is reported as the façade's source reports it.
constexpr const char* kLocation = "IrisOrvaneAPI";
constexpr unsigned int kRowOutsideBufferLine = 121;
}  // namespace

CExtLineReader::CExtLineReader(const void* buffer, unsigned int lineCount, unsigned int lineSize,
                               bool rowsTopDown)
    : IDRS::CStdLineReader(buffer, lineCount, lineSize), topDown(rowsTopDown) {}

void CExtLineReader::GetLine(void* destination, unsigned int line, unsigned int size) {
    const unsigned int count = GetLineCount();
    // Unsigned on purpose: a bottom-up row past the end wraps to a value the test below refuses.
    const unsigned int row = topDown ? line : count - 1u - line;
    if (row >= count) {
        throw IDRS::CIDRSException(kLocation, kRowOutsideBufferLine, IDRS::kErrorInvalidArguments);
    }
    IDRS::CStdLineReader::GetLine(destination, row, size);
}

}  // namespace orv::iris
