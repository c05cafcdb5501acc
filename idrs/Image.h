#pragma once

// Engine images: the row source an image is built from, the image handle and its pixel accessor.
//
// Pixel layout: kColorModeColour is 24-bit colour, three bytes per pixel in the order red, green,
// blue; kColorModeGrey is 8-bit grey. An image stores its rows tightly (width x bytes per pixel),
// top row first.

#include <cstddef>
#include <memory>

#include "idrs/Idrs.h"
#include "idrs/IdrsObject.h"
#include "idrs/IdrsValues.h"
#include "idrs/PixelBuffer.h"
#include "idrs/Recognizer.h"

namespace IDRS {

/// The engine's limits on images, as the installed recognizer states them.
class CImageLimits {
  public:
    CImageLimits() = delete;

    /// Largest width in pixels.
    static unsigned int GetImageMaxWidth();
    /// Largest height in pixels.
    static unsigned int GetImageMaxHeight();
    /// Largest number of pixels (width x height).
    static unsigned int GetImageMaxSize();
    /// Lowest resolution in dots per inch.
    static unsigned int GetImageMinResolution();
    /// Highest resolution in dots per inch.
    static unsigned int GetImageMaxResolution();
};

/// Source of an image's rows while the engine builds it.
class ILineReader {
  public:
    virtual ~ILineReader() = default;

    /// Copies the first `size` bytes of row `line` to `destination`.
    virtual void GetLine(void* destination, unsigned int line, unsigned int size) = 0;
};

/// Row reader over a memory buffer of `lineCount` rows of `lineSize` bytes each, first row first.
class CStdLineReader : public ILineReader {
  public:
    /// Reads from `buffer`, which must hold lineCount x lineSize bytes; keeps only the address.
    CStdLineReader(const void* buffer, unsigned int lineCount, unsigned int lineSize);

    /// Refuses (kErrorInvalidArguments) a row not below the line count, a size above the line size
    /// and a missing buffer or destination; never reads outside the buffer.
    void GetLine(void* destination, unsigned int line, unsigned int size) override;

    /// Number of rows in the buffer.
    unsigned int GetLineCount() const { return m_lineCount; }
    /// Bytes per row in the buffer.
    unsigned int GetLineSize() const { return m_lineSize; }

  private:
    const unsigned char* m_buffer;
    unsigned int m_lineCount;
    unsigned int m_lineSize;
};

namespace detail {
class ImageObj;
}

class CImagePixels;

/// Handle to an engine image.
class CImage : public TObjHandle<detail::ImageObj> {
  public:
    using TObjHandle::TObjHandle;

    /// A new image without pixels (0 x 0); refuses an empty base object (kErrorObjectIsNull).
    static CImage Create(const CIDRS& idrs);

    /// Builds the pixels, asking `reader` for each row once, top row first, with the row's byte
    /// size. Refuses a colour mode other than kColorModeColour and kColorModeGrey and a zero size
    /// (kErrorInvalidArguments), a size beyond the limits (kErrorTooManyPixels) and a resolution
    /// beyond them (kErrorBadResolution). On failure the image keeps its pixels.
    void CreateBitmap(unsigned int width, unsigned int height, ColorMode colorMode,
                      unsigned int resolution, ILineReader& reader);

    /// Width in pixels.
    unsigned int GetWidth() const;
    /// Height in pixels.
    unsigned int GetHeight() const;
    /// Resolution in dots per inch.
    unsigned int GetResolution() const;
    /// kColorModeColour or kColorModeGrey (colour for an image without pixels).
    ColorMode GetColorMode() const;

    /// Accessor on the pixels; writes through it change this image.
    CImagePixels GetImagePixels();
    /// An independent copy of the image.
    CImage Clone() const;

    /// Stand-in internals: a read-only view of the pixels, valid while the image keeps them.
    ImageView View() const;
};

/// Pixel accessor of one image. A small value: copies share the pixels and keep them (and the
/// image) alive. Pixel reads and writes cost no reference count, virtual call or allocation.
/// Coordinates outside the image are refused with kErrorBadIndex and touch no memory.
class CImagePixels {
  public:
    /// An accessor on no pixels (0 x 0).
    CImagePixels() = default;

    /// Width in pixels.
    unsigned int GetWidth() const { return m_width; }
    /// Height in pixels.
    unsigned int GetHeight() const { return m_height; }

    /// Colour of pixel (x, y); a grey pixel reads as its level on all three components.
    IDRS_COLOR GetPixelColor(unsigned int x, unsigned int y) const {
        const unsigned char* const pixel = PixelAt(x, y, "CImagePixels::GetPixelColor");
        if (m_bytesPerPixel == 1) {
            return IDRS_COLOR{pixel[0], pixel[0], pixel[0]};
        }
        return IDRS_COLOR{pixel[0], pixel[1], pixel[2]};
    }

    /// Sets pixel (x, y); a grey pixel takes the colour's luminance.
    void SetPixelColor(unsigned int x, unsigned int y, const IDRS_COLOR& color) {
        unsigned char* const pixel = PixelAt(x, y, "CImagePixels::SetPixelColor");
        if (m_bytesPerPixel == 1) {
            pixel[0] = Luminance(color);
            return;
        }
        pixel[0] = color.red;
        pixel[1] = color.green;
        pixel[2] = color.blue;
    }

    /// Sets every pixel to `color`.
    void FillBitmap(const IDRS_COLOR& color);

    /// Stand-in extension for fast masking: sets the `width` x `height` pixels from (x, y) to
    /// `color`. The area must lie inside the image (else kErrorBadIndex); an empty area changes
    /// nothing.
    void FillArea(unsigned int x, unsigned int y, unsigned int width, unsigned int height,
                  const IDRS_COLOR& color);

    /// Grey level of a colour (ITU-R BT.601 weights, rounded): white stays 255, black 0.
    static unsigned char Luminance(const IDRS_COLOR& color) {
        return static_cast<unsigned char>(
            (299u * color.red + 587u * color.green + 114u * color.blue + 500u) / 1000u);
    }

  private:
    friend class CImage;
    CImagePixels(CImage image, std::shared_ptr<PixelBuffer> pixels);

    unsigned char* PixelAt(unsigned int x, unsigned int y, const char* operation) const {
        if (x >= m_width || y >= m_height) {
            ThrowOutside(operation);
        }
        return m_data + y * m_stride + std::size_t{x} * m_bytesPerPixel;
    }
    [[noreturn]] static void ThrowOutside(const char* operation);

    CImage m_image;                         // keeps the image alive
    std::shared_ptr<PixelBuffer> m_pixels;  // keeps these pixels alive if the image is rebuilt
    unsigned char* m_data = nullptr;
    std::size_t m_stride = 0;
    unsigned int m_width = 0;
    unsigned int m_height = 0;
    unsigned int m_bytesPerPixel = 3;
};

}  // namespace IDRS
