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

    unsigned char* Data() { return bytes_.get(); }
    const unsigned char* Data() const { return bytes_.get(); }
    unsigned int Width() const { return width_; }
    unsigned int Height() const { return height_; }
    unsigned int BytesPerPixel() const { return bytesPerPixel_; }
    /// Bytes per row: width x bytes per pixel, no padding.
    std::size_t Stride() const { return stride_; }
    std::size_t Size() const { return stride_ * height_; }

  private:
    // Releases what AllocateBytes in the source file obtained, with the matching function.
    struct FreeDeleter {
        void operator()(unsigned char* bytes) const;
    };

    unsigned int width_;
    unsigned int height_;
    unsigned int bytesPerPixel_;
    std::size_t stride_;
    // Allocated without zeroing: every byte is written by the reader or a fill before it is read.
    std::unique_ptr<unsigned char, FreeDeleter> bytes_;
};

}  // namespace IDRS
