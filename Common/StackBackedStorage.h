#pragma once

#include "Common/AlignedBuffer.h"
#include "Common/OrvTypes.h"

namespace orv {

namespace detail {

/// Growth step shared by every inline size: makes `heap` hold at least `new_size` bytes,
/// keeping the first `old_size` bytes of `current` (the inline array or the heap data).
void GrowStorage(byte* inline_data, UInt32 inline_size, AlignedBuffer& heap, UInt32 old_size,
                 UInt32 new_size);

/// Appends `count` bytes and keeps one zero byte after them; returns the new length.
UInt32 AppendToStorage(byte* inline_data, UInt32 inline_size, AlignedBuffer& heap, UInt32 length,
                       const void* bytes, UInt32 count);

}  // namespace detail

/// Byte store that uses an inline array of N bytes while the content fits and moves to a
/// 16-byte-aligned heap buffer when it does not. Content appended is always followed by zeros.
template <UInt32 N>
class StackBackedStorage {
    static_assert(N > 0, "the inline array needs at least one byte");

  public:
    /// Largest capacity a storage can grow to.
    static constexpr UInt32 kMaxCapacity = AlignedBuffer::kMaxCapacity;

    StackBackedStorage() = default;
    StackBackedStorage(const StackBackedStorage&) = delete;
    StackBackedStorage& operator=(const StackBackedStorage&) = delete;

    /// Makes the capacity at least `new_size`, keeping the first `old_size` bytes.
    /// Raises BadAllocException above kMaxCapacity or when the heap refuses.
    void GrowHeapArray(UInt32 old_size, UInt32 new_size) {
        detail::GrowStorage(m_inline, N, m_heap, old_size, new_size);
    }

    /// Appends `count` bytes, reserving one more so the content stays NUL-terminated.
    void Append(const void* bytes, UInt32 count) {
        m_length = detail::AppendToStorage(m_inline, N, m_heap, m_length, bytes, count);
    }

    /// Start of the current storage (heap data once grown, else the inline array).
    byte* Data() { return m_heap.Size() != 0 ? m_heap.Data() : m_inline; }
    /// Start of the current storage (heap data once grown, else the inline array).
    const byte* Data() const { return m_heap.Size() != 0 ? m_heap.Data() : m_inline; }
    /// Bytes available in the current storage.
    UInt32 Capacity() const { return m_heap.Size() != 0 ? m_heap.Size() : N; }
    /// Bytes in use, counted from Data().
    UInt32 Length() const { return m_length; }
    /// Whether the content has moved to the heap.
    bool OnHeap() const { return m_heap.Size() != 0; }

  private:
    byte m_inline[N] = {};
    AlignedBuffer m_heap;
    UInt32 m_length = 0;
};

}  // namespace orv
