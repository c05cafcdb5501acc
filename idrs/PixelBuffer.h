#pragma once

// The pixel storage behind an engine image: rows stored tightly, top row first.

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace IDRS {

/// Owns the bytes of one bitmap; never copied implicitly (images share it through a shared_ptr).
class PixelBuffer {
  public:
    /// Uninitialised storage for `height` rows of `width` pixels of `bytesPerPixel` bytes.
    /// Throws CIDRSException with kErrorOutOfMemory when the memory cannot be had.
    PixelBuffer(unsigned int width, unsigned int height, unsigned int bytesPerPixel);

    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    /// A new buffer holding the same pixels.
    std::shared_ptr<PixelBuffer> Copy() const;

    unsigned char* Data() { return m_bytes.get(); }
    const unsigned char* Data() const { return m_bytes.get(); }
    unsigned int Width() const { return m_width; }
    unsigned int Height() const { return m_height; }
    unsigned int BytesPerPixel() const { return m_bytesPerPixel; }
    /// Bytes per row: width x bytes per pixel, no padding.
    std::size_t Stride() const { return m_stride; }
    std::size_t Size() const { return m_stride * m_height; }

  private:
    // Releases what AllocateBytes in the source file obtained, with the matching function.
    struct FreeDeleter {
        void operator()(unsigned char* bytes) const;
    };

    unsigned int m_width;
    unsigned int m_height;
    unsigned int m_bytesPerPixel;
    std::size_t m_stride;
    // Allocated without zeroing: every byte is written by the reader or a fill before it is read.
    std::unique_ptr<unsigned char, FreeDeleter> m_bytes;
};

}  // namespace IDRS
