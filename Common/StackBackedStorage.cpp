#include "Common/StackBackedStorage.h"

#include "Common/Exception.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace orv {
namespace detail {

namespace {

constexpr UInt32 kOverCapacityLine = 132;

[[noreturn]] void RaiseOverCapacity(UInt32 new_size) {
    throw Common::BadAllocException(
        "new_size is over the maximum capacity of AlignedBuffer.", kOverCapacityLine, __FILE__,
        "GrowHeapArray(UInt32 old_size, UInt32 new_size)", "Bad Allocation", new_size);
}

}  // namespace

void GrowStorage(byte* inline_data, UInt32 inline_size, AlignedBuffer& heap, UInt32 old_size,
                 UInt32 new_size) {
    if (new_size <= inline_size || new_size <= heap.Size()) {
        return;
    }
    if (new_size > AlignedBuffer::kMaxCapacity) {
        RaiseOverCapacity(new_size);
    }
    const UInt32 base = heap.Size() != 0 ? heap.Size() : inline_size;
    const std::uint64_t doubled = static_cast<std::uint64_t>(base) * 2;
    const UInt32 capped =
        static_cast<UInt32>(std::min<std::uint64_t>(doubled, AlignedBuffer::kMaxCapacity));
    const UInt32 capacity = std::max(capped, new_size);

    AlignedBuffer grown(capacity);  // zero-filled; may raise, leaving everything unchanged
    const byte* current = heap.Size() != 0 ? heap.Data() : inline_data;
    const UInt32 current_capacity = heap.Size() != 0 ? heap.Size() : inline_size;
    // Never copy more than the old storage holds, whatever the caller passed.
    const UInt32 kept = std::min(old_size, current_capacity);
    if (kept != 0) {
        std::memcpy(grown.Data(), current, kept);
    }
    heap = std::move(grown);
}

UInt32 AppendToStorage(byte* inline_data, UInt32 inline_size, AlignedBuffer& heap, UInt32 length,
                       const void* bytes, UInt32 count) {
    // One spare byte keeps the content NUL-terminated; the sum is checked in 64 bits so that
    // it can never wrap past the capacity test.
    const std::uint64_t needed = static_cast<std::uint64_t>(length) + count + 1;
    if (needed > AlignedBuffer::kMaxCapacity) {
        RaiseOverCapacity(needed > std::numeric_limits<UInt32>::max()
                              ? std::numeric_limits<UInt32>::max()
                              : static_cast<UInt32>(needed));
    }
    GrowStorage(inline_data, inline_size, heap, length, static_cast<UInt32>(needed));
    byte* storage = heap.Size() != 0 ? heap.Data() : inline_data;
    if (count != 0) {
        std::memcpy(storage + length, bytes, count);
    }
    return length + count;
}

}  // namespace detail
}  // namespace orv
