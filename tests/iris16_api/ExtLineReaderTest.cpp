// The façade's row reader: row order for top-down and bottom-up buffers and the refusal of rows
// outside the buffer.

#include "iris16_api/ExtLineReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/support/ExpectEngineError.h"

namespace orv::iris {
namespace {

// Four rows of three bytes keep every value r*10+offset at 32 or below, so each fits an unsigned
// char and identifies its row.
constexpr unsigned int kRows = 4;
constexpr unsigned int kRowBytes = 3;

// Row r of the buffer holds the bytes r*10, r*10+1, r*10+2.
std::vector<unsigned char> NumberedRows() {
    std::vector<unsigned char> bytes;
    for (unsigned int row = 0; row < kRows; ++row) {
        for (unsigned int offset = 0; offset < kRowBytes; ++offset) {
            bytes.push_back(static_cast<unsigned char>(row * 10 + offset));
        }
    }
    return bytes;
}

TEST(ExtLineReaderTest, DeliversBufferRowsTopDownOrBottomUp) {
    const std::vector<unsigned char> buffer = NumberedRows();
    struct Case {
        bool topDown;
        unsigned int line;
        unsigned int bufferRow;
    };
    const Case cases[] = {
        {true, 0, 0}, {true, 1, 1}, {true, 3, 3}, {false, 0, 3}, {false, 1, 2}, {false, 3, 0},
    };
    for (const Case& c : cases) {
        // A fresh reader is built per case because the row order is fixed at construction.
        CExtLineReader reader(buffer.data(), kRows, kRowBytes, c.topDown);
        std::vector<unsigned char> row(kRowBytes);
        reader.GetLine(row.data(), c.line, kRowBytes);
        const unsigned char first = static_cast<unsigned char>(c.bufferRow * 10);
        EXPECT_EQ((std::vector<unsigned char>{first, static_cast<unsigned char>(first + 1),
                                              static_cast<unsigned char>(first + 2)}),
                  row)
            << (c.topDown ? "top-down" : "bottom-up") << " line " << c.line;
    }
}

TEST(ExtLineReaderTest, RefusesRowsOutsideTheBufferAsTheFacade) {
    const std::vector<unsigned char> buffer = NumberedRows();
    std::vector<unsigned char> row(kRowBytes);
    struct Case {
        bool topDown;
        unsigned int lineCount;
        unsigned int line;
    };
    // A line equal to the count and UINT_MAX both lie past the last row in either order, and a
    // zero-row buffer has no valid line at all.
    const Case cases[] = {
        {true, kRows, kRows},  {true, kRows, UINT_MAX},
        {false, kRows, kRows}, {false, kRows, UINT_MAX},
        {true, 0, 0},          {false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.topDown ? "top-down" : "bottom-up") + " line " +
                     std::to_string(c.line) + " of " + std::to_string(c.lineCount));
        CExtLineReader reader(buffer.data(), c.lineCount, kRowBytes, c.topDown);
        EXPECT_ENGINE_ERROR(reader.GetLine(row.data(), c.line, kRowBytes), "IrisOrvaneAPI", 121,
                            IDRS::kErrorInvalidArguments);
    }
}

TEST(ExtLineReaderTest, ASizeBeyondTheRowIsRefusedByTheMemoryReader) {
    const std::vector<unsigned char> buffer = NumberedRows();
    std::vector<unsigned char> row(kRowBytes + 1);
    CExtLineReader reader(buffer.data(), kRows, kRowBytes, false);
    EXPECT_ENGINE_ERROR(reader.GetLine(row.data(), 0, kRowBytes + 1), "CStdLineReader::GetLine", 0,
                        IDRS::kErrorInvalidArguments);
}

}  // namespace
}  // namespace orv::iris
