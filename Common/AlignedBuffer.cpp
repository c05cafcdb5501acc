/*
 * Owns one calloc block per buffer and hands out a 16-byte-aligned pointer inside it. Allocate
 * over-allocates by one alignment step and records in m_offset how far the aligned start sits from
 * the block start. Release frees through m_data minus that offset. The moves transfer all three
 * fields and zero the source, so only one object ever frees a given block.
 */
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
    : m_data(other.m_data), m_size(other.m_size), m_offset(other.m_offset) {
    other.m_data = nullptr;
    other.m_size = 0;
    other.m_offset = 0;
}

AlignedBuffer& AlignedBuffer::operator=(AlignedBuffer&& other) noexcept {
    // Without this guard, Release would free the very block that is then copied back into this
    // object.
    if (this != &other) {
        Release();
        m_data = other.m_data;
        m_size = other.m_size;
        m_offset = other.m_offset;
        other.m_data = nullptr;
        other.m_size = 0;
        other.m_offset = 0;
    }
    return *this;
}

void AlignedBuffer::Allocate(UInt32 num_bytes) {
    // Releasing first means a throw below leaves the buffer empty rather than still holding the
    // old block.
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
    // Example: 20 bytes round up to 32, and 16 spare bytes give 48; the spare absorbs the shift of
    // up to 15 bytes to alignment. A size beyond size_t is never requested and is reported as a
    // failure.
    if (block_size <= std::numeric_limits<size_t>::max()) {
        // calloc: fresh storage is zero-filled, which the byte stores rely on.
        allocated_array = std::calloc(1, static_cast<size_t>(block_size));
    }
    if (allocated_array == nullptr) {
        // The reported size is clamped to fit the UInt32 extra value of the exception.
        const UInt32 reported = block_size > std::numeric_limits<UInt32>::max()
                                    ? std::numeric_limits<UInt32>::max()
                                    : static_cast<UInt32>(block_size);
        throw Common::BadAllocException("allocated_array == 0", kAllocateFailureLine, __FILE__,
                                        "Allocate(UInt32 num_bytes)", "Bad Allocation", reported);
    }
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(allocated_array);
    // Rounds up to the next multiple of 16: address 0x1008 gives 0x1010 and offset 8, while an
    // already aligned address gives offset 0.
    const std::uintptr_t aligned = (address + (kAlignment - 1)) & ~std::uintptr_t{kAlignment - 1};
    m_offset = static_cast<UInt32>(aligned - address);
    m_data = static_cast<byte*>(allocated_array) + m_offset;
    m_size = num_bytes;
}

void AlignedBuffer::Release() noexcept {
    if (m_data != nullptr) {
        // Subtracting the offset recovers the exact pointer calloc returned.
        std::free(m_data - m_offset);
    }
    m_data = nullptr;
    m_size = 0;
    m_offset = 0;
}

}  // namespace orv
