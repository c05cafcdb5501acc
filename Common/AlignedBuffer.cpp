#include "Common/AlignedBuffer.h"

#include "Common/Exception.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace orv {

namespace {

constexpr UInt32 kAllocateFailureLine = 223;
constexpr std::uint64_t kAlignment = 16;

}  // namespace

AlignedBuffer::AlignedBuffer(UInt32 num_bytes) {
    Allocate(num_bytes);
}

AlignedBuffer::~AlignedBuffer() {
    Release();
}

AlignedBuffer::AlignedBuffer(AlignedBuffer&& other) noexcept
    : data_(other.data_), size_(other.size_), offset_(other.offset_) {
    other.data_ = nullptr;
    other.size_ = 0;
    other.offset_ = 0;
}

AlignedBuffer& AlignedBuffer::operator=(AlignedBuffer&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = other.data_;
        size_ = other.size_;
        offset_ = other.offset_;
        other.data_ = nullptr;
        other.size_ = 0;
        other.offset_ = 0;
    }
    return *this;
}

void AlignedBuffer::Allocate(UInt32 num_bytes) {
    Release();
    if (num_bytes == 0) {
        return;
    }
    // Worked out in 64 bits: in 32 bits a request within 16 bytes of 4 GiB would wrap to a
    // tiny block.
    const std::uint64_t block_size =
        (static_cast<std::uint64_t>(num_bytes) + kAlignment - 1) / kAlignment * kAlignment +
        kAlignment;
    void* allocated_array = nullptr;
    if (block_size <= std::numeric_limits<size_t>::max()) {
        // calloc: fresh storage is zero-filled, which the byte stores rely on.
        allocated_array = std::calloc(1, static_cast<size_t>(block_size));
    }
    if (allocated_array == nullptr) {
        const UInt32 reported = block_size > std::numeric_limits<UInt32>::max()
                                    ? std::numeric_limits<UInt32>::max()
                                    : static_cast<UInt32>(block_size);
        throw Common::BadAllocException("allocated_array == 0", kAllocateFailureLine, __FILE__,
                                        "Allocate(UInt32 num_bytes)", "Bad Allocation", reported);
    }
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(allocated_array);
    const std::uintptr_t aligned = (address + (kAlignment - 1)) & ~std::uintptr_t{kAlignment - 1};
    offset_ = static_cast<UInt32>(aligned - address);
    data_ = static_cast<byte*>(allocated_array) + offset_;
    size_ = num_bytes;
}

void AlignedBuffer::Release() noexcept {
    if (data_ != nullptr) {
        std::free(data_ - offset_);
    }
    data_ = nullptr;
    size_ = 0;
    offset_ = 0;
}

}  // namespace orv
