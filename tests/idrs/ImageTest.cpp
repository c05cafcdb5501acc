// The engine stand-in's images: memory row reader, image limits, building an image from rows,
// the pixel accessor and clones.

#include "idrs/Image.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "idrs/Idrs.h"
#include "tests/support/ExpectEngineError.h"
#include "tests/support/ScriptedRecognizer.h"

namespace {

using IDRS::CImage;
using IDRS::CImagePixels;
using IDRS::CStdLineReader;
using IDRS::IDRS_COLOR;

using IDRS::kColorModeColour;
using IDRS::kColorModeGrey;
using IDRS::kErrorBadIndex;
using IDRS::kErrorBadResolution;
using IDRS::kErrorInvalidArguments;
using IDRS::kErrorObjectIsNull;
using IDRS::kErrorTooManyPixels;

// Compares only the three channels, so two colours are equal exactly when red, green and blue all
// match.
bool SameColor(const IDRS_COLOR& a, const IDRS_COLOR& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A distinct byte for every (row, byte offset) so that misplaced rows or bytes show.
unsigned char PatternByte(unsigned int row, unsigned int offset) {
    // The sum wraps modulo 256 through the cast. Example: PatternByte(1, 14) = 31 + 98 + 1 = 130.
    return static_cast<unsigned char>(row * 31 + offset * 7 + 1);
}

// Lays rows end to end with no padding, so byte (row, offset) sits at row * rowBytes + offset.
// These are the same bytes RecordingReader writes, so reader-built images and buffer tests share
// one pattern.
std::vector<unsigned char> PatternRows(unsigned int rows, unsigned int rowBytes) {
    // Widening to std::size_t before multiplying keeps rows * rowBytes from wrapping in unsigned
    // int.
    std::vector<unsigned char> bytes(std::size_t{rows} * rowBytes);
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned int offset = 0; offset < rowBytes; ++offset) {
            bytes[std::size_t{row} * rowBytes + offset] = PatternByte(row, offset);
        }
    }
    return bytes;
}

// Records each request and serves pattern rows; can be told to fail at one row.
class RecordingReader final : public IDRS::ILineReader {
  public:
    struct Request {
        unsigned int line;
        unsigned int size;
    };

    // Records the request before the failure check, so a request that throws still shows in
    // requests. Only the first size bytes of destination are written.
    void GetLine(void* destination, unsigned int line, unsigned int size) override {
        requests.push_back({line, size});
        if (failAt && line == *failAt) {
            throw std::runtime_error("reader failed");
        }
        auto* const bytes = static_cast<unsigned char*>(destination);
        for (unsigned int offset = 0; offset < size; ++offset) {
            bytes[offset] = PatternByte(line, offset);
        }
    }

    std::vector<Request> requests;
    // When empty, no row fails; when set, the request for that row throws std::runtime_error, not
    // an engine error.
    std::optional<unsigned int> failAt;
};

class ImageTest : public ::testing::Test {
  protected:
    // The reader is local and gone once this returns, so the image must hold its own pixels after
    // CreateBitmap. Resolution defaults to 300, which the clone test checks.
    CImage MakeImage(unsigned int width, unsigned int height,
                     IDRS::ColorMode mode = kColorModeColour, unsigned int resolution = 300) {
        CImage image = CImage::Create(m_idrs);
        RecordingReader reader;
        image.CreateBitmap(width, height, mode, resolution, reader);
        return image;
    }

    // Declaration order matters. The recognizer is installed before m_idrs is created, and members
    // are destroyed in reverse, so it stays installed while m_idrs lives.
    std::shared_ptr<orv::test::ScriptedRecognizer> m_recognizer =
        std::make_shared<orv::test::ScriptedRecognizer>();
    orv::test::ScopedRecognizer m_installed{m_recognizer};
    IDRS::CIDRS m_idrs = IDRS::CIDRS::Create();
};

// ---- CStdLineReader ----

TEST(StdLineReaderTest, CopiesTheRequestedBytesOfTheRequestedRow) {
    const std::vector<unsigned char> buffer = PatternRows(4, 6);
    // Four rows of six bytes; the reader's third argument is the row size that later requests are
    // checked against.
    CStdLineReader reader(buffer.data(), 4, 6);
    struct Case {
        unsigned int line;
        unsigned int size;
    };
    // Covers the first row, the last row, a partial row and a zero-byte request. Case {1, 0} must
    // leave all eight bytes at the 0xEE sentinel.
    for (const Case c : {Case{0, 6}, Case{3, 6}, Case{2, 4}, Case{1, 0}}) {
        // Eight bytes, more than any row, filled with 0xEE so a write past size shows as a changed
        // sentinel.
        std::vector<unsigned char> row(8, 0xEE);
        reader.GetLine(row.data(), c.line, c.size);
        for (unsigned int offset = 0; offset < row.size(); ++offset) {
            // Bytes before size must come from the requested row; bytes from size on must still be
            // 0xEE.
            const unsigned char expected = offset < c.size ? PatternByte(c.line, offset) : 0xEE;
            EXPECT_EQ(expected, row[offset]) << "line " << c.line << " size " << c.size;
        }
    }
}

TEST(StdLineReaderTest, RefusesRequestsOutsideTheBuffer) {
    // Exactly the buffer's bytes: anything read past them would be caught by the sanitizers.
    const std::vector<unsigned char> buffer = PatternRows(3, 5);
    std::vector<unsigned char> row(16);
    struct Case {
        const char* what;
        const void* buffer;
        unsigned int lineCount;
        void* destination;
        unsigned int line;
        unsigned int size;
    };
    // The UINT_MAX cases test that a huge row or size is refused rather than wrapping an offset.
    // "no rows at all" is refused even with size 0, since row 0 is not below a line count of 0.
    const Case cases[] = {
        {"row equal to the line count", buffer.data(), 3, row.data(), 3, 5},
        {"largest row index", buffer.data(), 3, row.data(), UINT_MAX, 5},
        {"size above the line size", buffer.data(), 3, row.data(), 2, 6},
        {"largest size", buffer.data(), 3, row.data(), 0, UINT_MAX},
        {"no rows at all", buffer.data(), 0, row.data(), 0, 0},
        {"no buffer", nullptr, 3, row.data(), 0, 5},
        {"no destination", buffer.data(), 3, nullptr, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row size is always 5 here, so only lineCount, buffer and the request vary per case.
        CStdLineReader reader(c.buffer, c.lineCount, 5);
        EXPECT_ENGINE_ERROR(reader.GetLine(c.destination, c.line, c.size),
                            "CStdLineReader::GetLine", 0, kErrorInvalidArguments);
    }
}

// ---- CImageLimits ----

TEST_F(ImageTest, LimitsAreTheInstalledRecognizers) {
    // The five values fill max width, max height, max size, min resolution and max resolution in
    // that order, as the expectations below show.
    m_recognizer->limits = {11, 22, 33, 44, 55};
    EXPECT_EQ(11u, IDRS::CImageLimits::GetImageMaxWidth());
    EXPECT_EQ(22u, IDRS::CImageLimits::GetImageMaxHeight());
    EXPECT_EQ(33u, IDRS::CImageLimits::GetImageMaxSize());
    EXPECT_EQ(44u, IDRS::CImageLimits::GetImageMinResolution());
    EXPECT_EQ(55u, IDRS::CImageLimits::GetImageMaxResolution());
}

// ---- CImage ----

TEST_F(ImageTest, CreateNeedsABaseObjectAndGivesAnImageWithoutPixels) {
    // A default-constructed CIDRS is an empty handle, so Create refuses it with
    // kErrorObjectIsNull.
    EXPECT_ENGINE_ERROR(CImage::Create(IDRS::CIDRS()), "CImage::Create", 0, kErrorObjectIsNull);

    CImage image = CImage::Create(m_idrs);
    ASSERT_FALSE(image.IsNull());
    EXPECT_EQ(0u, image.GetWidth());
    EXPECT_EQ(0u, image.GetHeight());
    // A new image has width and height 0, so even (0, 0) is outside it and the accessor reports
    // kErrorBadIndex.
    CImagePixels pixels = image.GetImagePixels();
    EXPECT_ENGINE_ERROR(pixels.GetPixelColor(0, 0), "CImagePixels::GetPixelColor", 0,
                        kErrorBadIndex);
}

TEST_F(ImageTest, OperationsOnAnEmptyHandleAreRefused) {
    // A default-constructed CImage is an empty handle; each call below is refused with
    // kErrorObjectIsNull.
    CImage empty;
    RecordingReader reader;
    EXPECT_ENGINE_ERROR(empty.CreateBitmap(1, 1, 2, 300, reader), "CImage::CreateBitmap", 0,
                        kErrorObjectIsNull);
    EXPECT_ENGINE_ERROR(empty.GetWidth(), "CImage::GetWidth", 0, kErrorObjectIsNull);
    EXPECT_ENGINE_ERROR(empty.GetImagePixels(), "CImage::GetImagePixels", 0, kErrorObjectIsNull);
    EXPECT_ENGINE_ERROR(empty.Clone(), "CImage::Clone", 0, kErrorObjectIsNull);
    // CreateBitmap is refused before any row is requested.
    EXPECT_TRUE(reader.requests.empty());
}

TEST_F(ImageTest, CreateBitmapReadsEachRowOnceTopFirstWithTheRowsByteSize) {
    struct Case {
        IDRS::ColorMode mode;
        unsigned int bytesPerPixel;
    };
    // The expected bytes per pixel tie the row size to the mode: 5 * 3 = 15 for colour and 5 * 1 =
    // 5 for grey.
    for (const Case c : {Case{kColorModeColour, 3}, Case{kColorModeGrey, 1}}) {
        SCOPED_TRACE(c.mode);
        CImage image = CImage::Create(m_idrs);
        RecordingReader reader;
        image.CreateBitmap(5, 4, c.mode, 200, reader);

        // Exactly one request per row, in index order 0 to 3, so rows are read top first and none
        // twice.
        ASSERT_EQ(4u, reader.requests.size());
        for (unsigned int line = 0; line < 4; ++line) {
            EXPECT_EQ(line, reader.requests[line].line);
            EXPECT_EQ(5 * c.bytesPerPixel, reader.requests[line].size);
        }
        EXPECT_EQ(5u, image.GetWidth());
        EXPECT_EQ(4u, image.GetHeight());
        EXPECT_EQ(200u, image.GetResolution());
        EXPECT_EQ(c.mode, image.GetColorMode());
    }
}

// In colour, pixel x of row y is bytes 3x, 3x+1, 3x+2 as red, green, blue. In grey, byte x is one
// level repeated in all three channels.
TEST_F(ImageTest, ColourPixelsAreRedGreenBlueTriplesAndGreyPixelsOneByte) {
    CImage colour = MakeImage(4, 3, kColorModeColour);
    CImage grey = MakeImage(4, 3, kColorModeGrey);
    const CImagePixels colourPixels = colour.GetImagePixels();
    const CImagePixels greyPixels = grey.GetImagePixels();
    for (unsigned int y = 0; y < 3; ++y) {
        for (unsigned int x = 0; x < 4; ++x) {
            const IDRS_COLOR c = colourPixels.GetPixelColor(x, y);
            EXPECT_TRUE(SameColor(IDRS_COLOR{PatternByte(y, 3 * x), PatternByte(y, 3 * x + 1),
                                             PatternByte(y, 3 * x + 2)},
                                  c))
                << x << "," << y;
            const unsigned char level = PatternByte(y, x);
            EXPECT_TRUE(SameColor(IDRS_COLOR{level, level, level}, greyPixels.GetPixelColor(x, y)))
                << x << "," << y;
        }
    }
}

TEST_F(ImageTest, ViewShowsTheStoredRowsTightly) {
    // Mode 2 is the colour mode here, since the view reports three bytes per pixel.
    CImage image = MakeImage(5, 2, 2, 150);
    const IDRS::ImageView view = image.View();
    EXPECT_EQ(5u, view.width);
    EXPECT_EQ(2u, view.height);
    // A stride of 15 = 5 * 3 means rows are stored with no padding between them.
    EXPECT_EQ(15u, view.stride);
    EXPECT_EQ(3u, view.bytesPerPixel);
    EXPECT_EQ(150u, view.resolution);
    ASSERT_NE(nullptr, view.pixels);
    // Byte 15 + 14 is row 1, offset 14, which the reader filled with PatternByte(1, 14) = 130.
    EXPECT_EQ(PatternByte(1, 14), view.pixels[15 + 14]);

    const IDRS::ImageView greyView = MakeImage(5, 2, kColorModeGrey).View();
    EXPECT_EQ(5u, greyView.stride);
    EXPECT_EQ(1u, greyView.bytesPerPixel);
}

// Every case must leave the reader untouched and the image at its previous 2 by 2 size. All checks
// come before any read, and a refused call changes nothing.
TEST_F(ImageTest, CreateBitmapRefusesBadArgumentsWithoutReadingOrChangingTheImage) {
    // Max width 100, max height 50, max size 1000 pixels, resolution 72 to 1200.
    m_recognizer->limits = {100, 50, 1000, 72, 1200};
    struct Case {
        const char* what;
        unsigned int width;
        unsigned int height;
        IDRS::ColorMode mode;
        unsigned int resolution;
        unsigned long code;
    };
    // Mode 1 and mode 4 bracket the accepted modes. "size above the limit" passes both side
    // limits, but 50 * 21 = 1050 is over the 1000-pixel limit.
    const Case cases[] = {
        {"colour mode 1", 4, 4, 1, 300, kErrorInvalidArguments},
        {"colour mode 4", 4, 4, 4, 300, kErrorInvalidArguments},
        {"zero width", 0, 4, kColorModeColour, 300, kErrorInvalidArguments},
        {"zero height", 4, 0, kColorModeColour, 300, kErrorInvalidArguments},
        {"width above the limit", 101, 1, kColorModeColour, 300, kErrorTooManyPixels},
        {"height above the limit", 1, 51, kColorModeColour, 300, kErrorTooManyPixels},
        {"size above the limit", 50, 21, kColorModeColour, 300, kErrorTooManyPixels},
        {"resolution below the limit", 4, 4, kColorModeColour, 71, kErrorBadResolution},
        {"resolution above the limit", 4, 4, kColorModeColour, 1201, kErrorBadResolution},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh 2 by 2 image per case makes the unchanged-size check independent of earlier
        // cases.
        CImage image = MakeImage(2, 2);
        RecordingReader reader;
        EXPECT_ENGINE_ERROR(image.CreateBitmap(c.width, c.height, c.mode, c.resolution, reader),
                            "CImage::CreateBitmap", 0, c.code);
        EXPECT_TRUE(reader.requests.empty());
        EXPECT_EQ(2u, image.GetWidth());
        EXPECT_EQ(2u, image.GetHeight());
    }
    // The limits themselves are accepted.
    CImage image = CImage::Create(m_idrs);
    RecordingReader reader;
    // 50 * 20 = 1000 pixels and resolution 1200 sit exactly on the limits, so the bounds are
    // inclusive.
    image.CreateBitmap(50, 20, 2, 1200, reader);
    EXPECT_EQ(50u, image.GetWidth());
}

TEST_F(ImageTest, ARowSizeBeyond32BitsIsRefusedEvenWhenTheLimitsAllowIt) {
    // The limits let any width, height, size and resolution pass, so only the row byte arithmetic
    // can refuse the call below.
    m_recognizer->limits = {UINT_MAX, UINT_MAX, UINT_MAX, 0, UINT_MAX};
    CImage image = CImage::Create(m_idrs);
    RecordingReader reader;
    // A colour row of 0x60000000 pixels needs 0x60000000 * 3 = 0x120000000 bytes, more than an
    // unsigned int holds. It must be refused before any read, not wrapped.
    EXPECT_ENGINE_ERROR(image.CreateBitmap(0x60000000u, 1, 2, 300, reader), "CImage::CreateBitmap",
                        0, kErrorTooManyPixels);
    EXPECT_TRUE(reader.requests.empty());
}

TEST_F(ImageTest, AReaderFailureLeavesTheImageAsItWas) {
    CImage image = MakeImage(3, 3);
    RecordingReader reader;
    // Rows 0 and 1 are read, then the request for row 2 throws.
    reader.failAt = 2;
    // The reader's std::runtime_error passes through CreateBitmap unchanged instead of becoming an
    // engine error.
    EXPECT_THROW(image.CreateBitmap(6, 6, 2, 300, reader), std::runtime_error);
    // The width is still 3, not 6, so the half-read 6 by 6 bitmap was never installed.
    EXPECT_EQ(3u, image.GetWidth());
    EXPECT_TRUE(SameColor(IDRS_COLOR{PatternByte(0, 0), PatternByte(0, 1), PatternByte(0, 2)},
                          image.GetImagePixels().GetPixelColor(0, 0)));
}

TEST_F(ImageTest, ACloneIsIndependentOfItsOriginal) {
    CImage original = MakeImage(4, 4);
    CImage clone = original.Clone();
    // Clone gives a separate object, not another handle to the same one.
    ASSERT_FALSE(clone.IsSameObject(original));
    EXPECT_EQ(4u, clone.GetWidth());
    EXPECT_EQ(300u, clone.GetResolution());

    CImagePixels clonePixels = clone.GetImagePixels();
    const IDRS_COLOR before = original.GetImagePixels().GetPixelColor(1, 2);
    EXPECT_TRUE(SameColor(before, clonePixels.GetPixelColor(1, 2)));
    // Writing into the clone must not reach the original; the line below checks the reverse after
    // filling the original.
    clonePixels.SetPixelColor(1, 2, IDRS_COLOR{1, 2, 3});
    EXPECT_TRUE(SameColor(before, original.GetImagePixels().GetPixelColor(1, 2)));

    CImagePixels originalPixels = original.GetImagePixels();
    originalPixels.FillBitmap(IDRS_COLOR{9, 9, 9});
    EXPECT_TRUE(SameColor(IDRS_COLOR{1, 2, 3}, clonePixels.GetPixelColor(1, 2)));

    // Cloning an image that has no pixels yet succeeds and gives another empty image.
    EXPECT_EQ(0u, CImage::Create(m_idrs).Clone().GetWidth());
}

// ---- CImagePixels ----

TEST_F(ImageTest, WritesThroughTheAccessorChangeTheImage) {
    CImage image = MakeImage(3, 2);
    CImagePixels writer = image.GetImagePixels();
    // Pixel (2, 1) of a 3-wide colour image lies in row 1 at byte offsets 6, 7 and 8, which the
    // view checks below.
    writer.SetPixelColor(2, 1, IDRS_COLOR{10, 20, 30});
    EXPECT_TRUE(SameColor(IDRS_COLOR{10, 20, 30}, image.GetImagePixels().GetPixelColor(2, 1)));
    const IDRS::ImageView view = image.View();
    EXPECT_EQ(10, view.pixels[view.stride + 6]);
    EXPECT_EQ(30, view.pixels[view.stride + 8]);
}

TEST_F(ImageTest, GreyPixelsStoreTheLuminanceOfTheColourWritten) {
    CImage image = MakeImage(4, 1, kColorModeGrey);
    CImagePixels pixels = image.GetImagePixels();
    struct Case {
        IDRS_COLOR written;
        unsigned char level;
    };
    // The three single-channel results 76, 150 and 29 add up to 255, so white stays 255, black
    // stays 0 and an equal grey of 100 stays 100.
    const Case cases[] = {
        {{255, 255, 255}, 255}, {{0, 0, 0}, 0},    {{255, 0, 0}, 76},
        {{0, 255, 0}, 150},     {{0, 0, 255}, 29}, {{100, 100, 100}, 100},
    };
    for (const Case& c : cases) {
        // The same pixel is rewritten each case, so each read shows only the latest write.
        pixels.SetPixelColor(3, 0, c.written);
        EXPECT_TRUE(SameColor(IDRS_COLOR{c.level, c.level, c.level}, pixels.GetPixelColor(3, 0)))
            << int(c.level);
    }
}

TEST_F(ImageTest, CoordinatesOutsideTheImageAreRefused) {
    CImage image = MakeImage(4, 3);
    CImagePixels pixels = image.GetImagePixels();
    const IDRS::ImageView view = image.View();
    // Snapshot of all three rows, used to show that refused writes changed no byte.
    const std::vector<unsigned char> before(view.pixels, view.pixels + 3 * view.stride);
    struct Case {
        unsigned int x;
        unsigned int y;
    };
    // Each coordinate equal to the size is the first outside. The UINT_MAX cases must be refused,
    // not wrapped into range.
    for (const Case c : {Case{4, 0}, Case{0, 3}, Case{4, 3}, Case{UINT_MAX, 0}, Case{0, UINT_MAX},
                         Case{UINT_MAX, UINT_MAX}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_ENGINE_ERROR(pixels.GetPixelColor(c.x, c.y), "CImagePixels::GetPixelColor", 0,
                            kErrorBadIndex);
        EXPECT_ENGINE_ERROR(pixels.SetPixelColor(c.x, c.y, IDRS_COLOR{}),
                            "CImagePixels::SetPixelColor", 0, kErrorBadIndex);
    }
    EXPECT_EQ(before, std::vector<unsigned char>(view.pixels, view.pixels + 3 * view.stride));
}

TEST_F(ImageTest, FillBitmapSetsEveryPixel) {
    struct Case {
        IDRS::ColorMode mode;
        IDRS_COLOR fill;
        IDRS_COLOR read;
    };
    // Colour fills read back as written. A grey fill stores one level, so pure red reads back as
    // 76 in all channels.
    const Case cases[] = {
        {kColorModeColour, {255, 255, 255}, {255, 255, 255}},
        {kColorModeColour, {1, 2, 3}, {1, 2, 3}},
        {kColorModeGrey, {255, 255, 255}, {255, 255, 255}},
        {kColorModeGrey, {255, 0, 0}, {76, 76, 76}},
    };
    for (const Case& c : cases) {
        CImage image = MakeImage(5, 3, c.mode);
        CImagePixels pixels = image.GetImagePixels();
        pixels.FillBitmap(c.fill);
        for (unsigned int y = 0; y < 3; ++y) {
            for (unsigned int x = 0; x < 5; ++x) {
                EXPECT_TRUE(SameColor(c.read, pixels.GetPixelColor(x, y)))
                    << "mode " << c.mode << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(ImageTest, FillAreaSetsExactlyTheAreaAndRefusesOneReachingOutside) {
    for (const IDRS::ColorMode mode : {kColorModeColour, kColorModeGrey}) {
        SCOPED_TRACE(mode);
        CImage image = MakeImage(6, 5, mode);
        CImagePixels pixels = image.GetImagePixels();
        // The clone keeps the pre-fill pixels for comparing every pixel outside the area.
        CImage untouched = image.Clone();
        const CImagePixels original = untouched.GetImagePixels();

        // Arguments are x, y, width, height: this covers x 1 to 4 and y 2 to 4 of the 6 by 5
        // image. In grey, {7, 8, 9} is stored as level 8.
        pixels.FillArea(1, 2, 4, 3, IDRS_COLOR{7, 8, 9});
        pixels.FillArea(5, 0, 0, 5, IDRS_COLOR{});  // empty: nothing
        // An empty area whose corner equals the image size is accepted, so the bounds check lets x
        // + width reach the width exactly.
        pixels.FillArea(6, 5, 0, 0, IDRS_COLOR{});  // empty at the far corner: nothing
        const IDRS_COLOR filled = mode == 2 ? IDRS_COLOR{7, 8, 9} : IDRS_COLOR{8, 8, 8};
        for (unsigned int y = 0; y < 5; ++y) {
            for (unsigned int x = 0; x < 6; ++x) {
                const bool inside = x >= 1 && x <= 4 && y >= 2;
                EXPECT_TRUE(SameColor(inside ? filled : original.GetPixelColor(x, y),
                                      pixels.GetPixelColor(x, y)))
                    << x << "," << y;
            }
        }

        struct Case {
            unsigned int x, y, width, height;
        };
        // Each case reaches past the image by one pixel or through unsigned wraparound. For
        // example, 1 + UINT_MAX would wrap to 0, and UINT_MAX + 2 to 1, yet all must be refused
        // with kErrorBadIndex.
        for (const Case c :
             {Case{0, 0, 7, 1}, Case{0, 0, 1, 6}, Case{6, 0, 1, 1}, Case{1, 0, UINT_MAX, 1},
              Case{0, 1, 1, UINT_MAX}, Case{UINT_MAX, 0, 2, 1}}) {
            EXPECT_ENGINE_ERROR(pixels.FillArea(c.x, c.y, c.width, c.height, IDRS_COLOR{}),
                                "CImagePixels::FillArea", 0, kErrorBadIndex);
        }
    }
}

// The accessor outlives both the rebuild and the image itself, and still reads and writes the
// original 3 by 3 pixels.
TEST_F(ImageTest, AnAccessorKeepsItsPixelsAliveAndUnchangedByARebuild) {
    CImagePixels pixels;
    {
        CImage image = MakeImage(3, 3);
        pixels = image.GetImagePixels();
        // A rebuilt image gets new pixels; the accessor still refers to the old ones.
        RecordingReader reader;
        image.CreateBitmap(1, 1, 2, 300, reader);
        EXPECT_EQ(1u, image.GetWidth());
    }
    ASSERT_EQ(3u, pixels.GetWidth());
    // Pixel (2, 2) is row 2, byte offsets 6 to 8 of the first bitmap, not anything from the 1 by 1
    // rebuild.
    EXPECT_TRUE(SameColor(IDRS_COLOR{PatternByte(2, 6), PatternByte(2, 7), PatternByte(2, 8)},
                          pixels.GetPixelColor(2, 2)));
    pixels.SetPixelColor(2, 2, IDRS_COLOR{4, 5, 6});
    EXPECT_TRUE(SameColor(IDRS_COLOR{4, 5, 6}, pixels.GetPixelColor(2, 2)));

    // A default-constructed accessor reports width 0, and every coordinate is refused with
    // kErrorBadIndex.
    const CImagePixels none;
    EXPECT_EQ(0u, none.GetWidth());
    EXPECT_ENGINE_ERROR(none.GetPixelColor(0, 0), "CImagePixels::GetPixelColor", 0, kErrorBadIndex);
}

TEST_F(ImageTest, EngineOperationsCanBeMadeToFail) {
    m_recognizer->FailAt("CImage::CreateBitmap", IDRS::CIDRSException("scripted", 7, 1001));
    CImage image = CImage::Create(m_idrs);
    RecordingReader reader;
    EXPECT_ENGINE_ERROR(image.CreateBitmap(2, 2, 2, 300, reader), "scripted", 7, 1001);
    EXPECT_TRUE(reader.requests.empty());
}

}  // namespace
