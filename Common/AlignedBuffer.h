#pragma once

#include "Common/OrvTypes.h"

namespace orv {

/// Owned heap byte array whose start is aligned to 16 bytes.
class AlignedBuffer {
  public:
    /// Largest capacity the byte stores of this system ever ask for (4096 bytes short of 4 GiB).
    static constexpr UInt32 kMaxCapacity = 0xFFFFF000u;

    /// An empty buffer; owns no memory.
    AlignedBuffer() = default;
    /// A zero-filled buffer of `num_bytes` usable bytes; raises BadAllocException on failure.
    explicit AlignedBuffer(UInt32 num_bytes);
    ~AlignedBuffer();

    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    /// Takes over the other buffer's block; the other one becomes empty.
    AlignedBuffer(AlignedBuffer&& other) noexcept;
    /// Releases the own block and takes over the other one's.
    AlignedBuffer& operator=(AlignedBuffer&& other) noexcept;

    /// Releases any block, then obtains a zero-filled one of `num_bytes` usable bytes
    /// (0 leaves the buffer empty). Raises BadAllocException when no memory is obtained.
    void Allocate(UInt32 num_bytes);
    /// Returns the block to the heap; the buffer becomes empty.
    void Release() noexcept;

    /// Aligned start of the usable bytes; null when empty.
    byte* Data() { return m_data; }
    /// Aligned start of the usable bytes; null when empty.
    const byte* Data() const { return m_data; }
    /// Usable bytes (the capacity asked for).
    UInt32 Size() const { return m_size; }
    /// Distance from the start of the heap block to Data() (0 to 15).
    UInt32 Offset() const { return m_offset; }

  private:
    byte* m_data = nullptr;
    UInt32 m_size = 0;
    UInt32 m_offset = 0;
};

}  // namespace orv
