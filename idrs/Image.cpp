/*
 * Builds engine images from a row source, checks them against the limits the installed recognizer
 * reports, and gives direct pixel access. CreateBitmap checks mode, size and resolution, fills a
 * new PixelBuffer row by row, and only then swaps it into the ImageObj. The getters, Clone and
 * View read that shared buffer. CImagePixels caches the buffer's data pointer, stride and sizes
 * once, so its reads, writes and fills go straight to memory it keeps alive.
 */
#include "idrs/Image.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "idrs/IdrsException.h"
#include "idrs/IdrsSetup.h"

namespace IDRS {
namespace {

// Each CImageLimits getter passes its own name and asks whichever recognizer is installed at call
// time, so installing another recognizer changes the answers.
ImageLimitsInfo CurrentLimits(const char* operation) {
    EnterOperation(operation);
    return CIDRSSetup::GetRecognizer()->ImageLimits();
}

// Any mode other than grey counts as three bytes; CreateBitmap refuses other modes first, and
// GetColorMode maps back by testing for one byte.
unsigned int BytesPerPixel(ColorMode colorMode) {
    return colorMode == kColorModeGrey ? 1 : 3;
}

// Sets `count` pixels from `row` on to `color`.
void FillSpan(unsigned char* row, std::size_t count, unsigned int bytesPerPixel,
              const IDRS_COLOR& color) {
    // Grey images get the luminance in each byte; for example, pure red (255,0,0) gives
    // (299*255+500)/1000 = 76.
    if (bytesPerPixel == 1) {
        std::memset(row, CImagePixels::Luminance(color), count);
    } else if (color.red == color.green && color.green == color.blue) {
        // When all three components are equal, every byte of the span is the same, so one memset
        // replaces the per-pixel loop.
        std::memset(row, color.red, count * 3);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            row[3 * i] = color.red;
            row[3 * i + 1] = color.green;
            row[3 * i + 2] = color.blue;
        }
    }
}

}  // namespace

// ---- CImageLimits ----

unsigned int CImageLimits::GetImageMaxWidth() {
    return CurrentLimits("CImageLimits::GetImageMaxWidth").maxWidth;
}
unsigned int CImageLimits::GetImageMaxHeight() {
    return CurrentLimits("CImageLimits::GetImageMaxHeight").maxHeight;
}
unsigned int CImageLimits::GetImageMaxSize() {
    return CurrentLimits("CImageLimits::GetImageMaxSize").maxSize;
}
unsigned int CImageLimits::GetImageMinResolution() {
    return CurrentLimits("CImageLimits::GetImageMinResolution").minResolution;
}
unsigned int CImageLimits::GetImageMaxResolution() {
    return CurrentLimits("CImageLimits::GetImageMaxResolution").maxResolution;
}

// ---- CStdLineReader ----

CStdLineReader::CStdLineReader(const void* buffer, unsigned int lineCount, unsigned int lineSize)
    : m_buffer(static_cast<const unsigned char*>(buffer)),
      m_lineCount(lineCount),
      m_lineSize(lineSize) {}

void CStdLineReader::GetLine(void* destination, unsigned int line, unsigned int size) {
    if (destination == nullptr || m_buffer == nullptr || line >= m_lineCount || size > m_lineSize) {
        throw CIDRSException("CStdLineReader::GetLine", 0, kErrorInvalidArguments);
    }
    std::memcpy(destination, m_buffer + std::size_t{line} * m_lineSize, size);
}

// ---- CImage ----

namespace detail {
/// An engine image: its pixels (none until CreateBitmap) and resolution.
class ImageObj final : public CObj {
  public:
    std::shared_ptr<PixelBuffer> pixels;
    unsigned int resolution = 0;
};
}  // namespace detail

CImage CImage::Create(const CIDRS& idrs) {
    EnterOperation("CImage::Create");
    RequireObject(idrs, "CImage::Create");
    return CImage(new detail::ImageObj());
}

void CImage::CreateBitmap(unsigned int width, unsigned int height, ColorMode colorMode,
                          unsigned int resolution, ILineReader& reader) {
    detail::ImageObj& image = Enter("CImage::CreateBitmap");
    if ((colorMode != kColorModeColour && colorMode != kColorModeGrey) || width == 0 ||
        height == 0) {
        throw CIDRSException("CImage::CreateBitmap", 0, kErrorInvalidArguments);
    }
    const ImageLimitsInfo limits = CIDRSSetup::GetRecognizer()->ImageLimits();
    const unsigned int bytesPerPixel = BytesPerPixel(colorMode);
    // This is 64-bit arithmetic: a colour width of 2,000,000,000 gives 6,000,000,000 row bytes,
    // which would wrap in unsigned int, and the check below refuses rows the reader's unsigned int
    // size cannot hold.
    const std::uint64_t rowBytes = std::uint64_t{width} * bytesPerPixel;
    if (width > limits.maxWidth || height > limits.maxHeight ||
        std::uint64_t{width} * height > limits.maxSize ||
        rowBytes > std::numeric_limits<unsigned int>::max()) {
        throw CIDRSException("CImage::CreateBitmap", 0, kErrorTooManyPixels);
    }
    // Size is checked first, so an image that is both too large and of bad resolution reports
    // kErrorTooManyPixels.
    if (resolution < limits.minResolution || resolution > limits.maxResolution) {
        throw CIDRSException("CImage::CreateBitmap", 0, kErrorBadResolution);
    }

    // Built aside and swapped in, so a reader failure leaves the image as it was.
    auto pixels = std::make_shared<PixelBuffer>(width, height, bytesPerPixel);
    unsigned char* row = pixels->Data();
    // The reader gets the exact row size, so a CStdLineReader whose lines are shorter than
    // rowBytes throws, and the new buffer is dropped.
    for (unsigned int line = 0; line < height; ++line, row += pixels->Stride()) {
        reader.GetLine(row, line, static_cast<unsigned int>(rowBytes));
    }
    image.pixels = std::move(pixels);
    image.resolution = resolution;
}

unsigned int CImage::GetWidth() const {
    const detail::ImageObj& image = Enter("CImage::GetWidth");
    return image.pixels ? image.pixels->Width() : 0;
}

unsigned int CImage::GetHeight() const {
    const detail::ImageObj& image = Enter("CImage::GetHeight");
    return image.pixels ? image.pixels->Height() : 0;
}

unsigned int CImage::GetResolution() const {
    return Enter("CImage::GetResolution").resolution;
}

ColorMode CImage::GetColorMode() const {
    const detail::ImageObj& image = Enter("CImage::GetColorMode");
    return image.pixels && image.pixels->BytesPerPixel() == 1 ? kColorModeGrey : kColorModeColour;
}

CImagePixels CImage::GetImagePixels() {
    const detail::ImageObj& image = Enter("CImage::GetImagePixels");
    // The accessor holds this buffer itself. After a later CreateBitmap its writes still go to the
    // old buffer and no longer show in the image.
    return CImagePixels(*this, image.pixels);
}

CImage CImage::Clone() const {
    const detail::ImageObj& image = Enter("CImage::Clone");
    CImage clone(new detail::ImageObj());
    clone.Peek()->pixels = image.pixels ? image.pixels->Copy() : nullptr;
    clone.Peek()->resolution = image.resolution;
    return clone;
}

ImageView CImage::View() const {
    const detail::ImageObj& image = Require("CImage::View");
    ImageView view;
    view.resolution = image.resolution;
    if (image.pixels) {
        view.pixels = image.pixels->Data();
        view.width = image.pixels->Width();
        view.height = image.pixels->Height();
        view.stride = static_cast<unsigned int>(image.pixels->Stride());
        view.bytesPerPixel = image.pixels->BytesPerPixel();
    }
    return view;
}

// ---- CImagePixels ----

CImagePixels::CImagePixels(CImage image, std::shared_ptr<PixelBuffer> pixels)
    : m_image(std::move(image)), m_pixels(std::move(pixels)) {
    // A null buffer leaves the 0 x 0 defaults, so every coordinate counts as outside.
    if (m_pixels) {
        m_data = m_pixels->Data();
        m_stride = m_pixels->Stride();
        m_width = m_pixels->Width();
        m_height = m_pixels->Height();
        m_bytesPerPixel = m_pixels->BytesPerPixel();
    }
}

void CImagePixels::ThrowOutside(const char* operation) {
    throw CIDRSException(operation, 0, kErrorBadIndex);
}

void CImagePixels::FillBitmap(const IDRS_COLOR& color) {
    EnterOperation("CImagePixels::FillBitmap");
    // This keeps the null data pointer of an accessor without pixels away from memset.
    if (m_height == 0) {
        return;
    }
    // Rows are stored tightly, so the whole bitmap is one span.
    FillSpan(m_data, std::size_t{m_width} * m_height, m_bytesPerPixel, color);
}

void CImagePixels::FillArea(unsigned int x, unsigned int y, unsigned int width, unsigned int height,
                            const IDRS_COLOR& color) {
    EnterOperation("CImagePixels::FillArea");
    // The checks are written as subtractions so x + width cannot wrap. In a 100-wide image, x = 90
    // with width 20 fails (20 > 10), while x = 100 with width 0 passes and changes nothing.
    if (x > m_width || width > m_width - x || y > m_height || height > m_height - y) {
        ThrowOutside("CImagePixels::FillArea");
    }
    if (width == 0 || height == 0) {
        return;
    }
    unsigned char* const first = m_data + y * m_stride + std::size_t{x} * m_bytesPerPixel;
    const std::size_t spanBytes = std::size_t{width} * m_bytesPerPixel;
    // Only the first row is filled pixel by pixel; each later row copies its spanBytes, m_stride
    // bytes further on.
    FillSpan(first, width, m_bytesPerPixel, color);
    for (unsigned int row = 1; row < height; ++row) {
        std::memcpy(first + row * m_stride, first, spanBytes);
    }
}

}  // namespace IDRS
