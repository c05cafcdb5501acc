#include "idrs/PixelBuffer.h"

#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <malloc.h>
#endif

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "idrs/IdrsException.h"

namespace IDRS {
namespace {

constexpr unsigned long kOutOfMemory = 2;
#ifdef _WIN32
constexpr std::size_t kCacheLine = 64;
#else
constexpr std::size_t kHugePage = std::size_t{2} << 20;
#endif

// Large bitmaps are page-aligned in huge pages where the system offers them: first-touch page
// faults, not the copying, dominate the cost of building a fresh 200 MB image. The Windows C
// runtime has no aligned_alloc; its aligned blocks need their own release function, so every
// block there comes from _aligned_malloc.
unsigned char* AllocateBytes(std::size_t size) {
#ifdef _WIN32
    return static_cast<unsigned char*>(_aligned_malloc(size == 0 ? 1 : size, kCacheLine));
#else
    if (size < kHugePage) {
        return static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
    }
    const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* const bytes = std::aligned_alloc(kHugePage, rounded);
#ifdef __linux__
    if (bytes != nullptr) {
        ::madvise(bytes, rounded, MADV_HUGEPAGE);  // advice only; failure changes nothing
    }
#endif
    return static_cast<unsigned char*>(bytes);
#endif
}

}  // namespace

void PixelBuffer::FreeDeleter::operator()(unsigned char* bytes) const {
#ifdef _WIN32
    _aligned_free(bytes);
#else
    std::free(bytes);
#endif
}

PixelBuffer::PixelBuffer(unsigned int width, unsigned int height, unsigned int bytesPerPixel)
    : m_width(width),
      m_height(height),
      m_bytesPerPixel(bytesPerPixel),
      m_stride(std::size_t{width} * bytesPerPixel),
      m_bytes(AllocateBytes(m_stride * height)) {
    if (!m_bytes) {
        throw CIDRSException("PixelBuffer", __LINE__, kOutOfMemory);
    }
}

std::shared_ptr<PixelBuffer> PixelBuffer::Copy() const {
    auto copy = std::make_shared<PixelBuffer>(m_width, m_height, m_bytesPerPixel);
    std::memcpy(copy->Data(), Data(), Size());
    return copy;
}

}  // namespace IDRS
