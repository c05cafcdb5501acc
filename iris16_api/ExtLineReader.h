#pragma once

// The façade's row reader: hands the engine the rows of the job's bitmap, top down or bottom up.

#include "idrs/Image.h"

namespace orv::iris {

/// Row reader over the job's bitmap buffer.
class CExtLineReader : public IDRS::CStdLineReader {
  public:
    /// Reads `lineCount` rows of `lineSize` bytes from `buffer`; with `rowsTopDown` false the
    /// image's first row is the buffer's last.
    CExtLineReader(const void* buffer, unsigned int lineCount, unsigned int lineSize,
                   bool rowsTopDown);

    /// Copies `size` bytes of image row `line`; refuses a row outside the buffer with
    /// IDRS::kErrorInvalidArguments.
    void GetLine(void* destination, unsigned int line, unsigned int size) override;

    /// True: image row i is buffer row i; false: buffer row (line count - 1 - i).
    bool topDown;
};

}  // namespace orv::iris
