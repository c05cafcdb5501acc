/*
 * Checks AlignedBuffer in four cases: a zero size gives no block, and any other size gives a
 * zero-filled block aligned to 16 bytes of exactly the requested size. Allocate and Release change
 * the size as shown, and moving leaves the source empty while the target holds the data.
 */
#include "Common/AlignedBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace orv {
namespace {

bool IsAligned(const byte* data) {
    return reinterpret_cast<std::uintptr_t>(data) % 16 == 0;
}

TEST(AlignedBufferTest, ZeroBytesStaysEmpty) {
    AlignedBuffer buffer(0);
    EXPECT_EQ(nullptr, buffer.Data());
    EXPECT_EQ(0u, buffer.Size());
    EXPECT_EQ(0u, buffer.Offset());
}

TEST(AlignedBufferTest, BlocksAreAlignedZeroFilledAndSized) {
    // The sizes sit on both sides of the 16-byte boundary (15, 16, 17) and reach well past 4096,
    // so a size or zero-fill that is off in either direction would show.
    for (const UInt32 size : {1u, 15u, 16u, 17u, 255u, 4096u, 100000u}) {
        AlignedBuffer buffer(size);
        ASSERT_NE(nullptr, buffer.Data()) << size;
        EXPECT_TRUE(IsAligned(buffer.Data())) << size;
        EXPECT_EQ(size, buffer.Size());
        EXPECT_LT(buffer.Offset(), 16u);
        for (UInt32 i = 0; i < size; ++i) {
            ASSERT_EQ(0, buffer.Data()[i]) << size << " at " << i;
        }
        buffer.Data()[size - 1] = 0xAB;  // the last usable byte is writable
    }
}

TEST(AlignedBufferTest, ReleaseAndReallocateAndMove) {
    AlignedBuffer buffer(64);
    buffer.Allocate(32);  // replaces the old block
    EXPECT_EQ(32u, buffer.Size());
    buffer.Release();
    EXPECT_EQ(nullptr, buffer.Data());
    EXPECT_EQ(0u, buffer.Size());

    AlignedBuffer source(48);
    source.Data()[0] = 7;
    AlignedBuffer target(std::move(source));
    // A moved-from buffer reads as empty: null data and size 0.
    EXPECT_EQ(nullptr, source.Data());
    EXPECT_EQ(0u, source.Size());
    EXPECT_EQ(48u, target.Size());
    EXPECT_EQ(7, target.Data()[0]);

    AlignedBuffer other(16);
    // Move assignment replaces other's own 16-byte block with target's 48-byte one, so the size
    // read afterwards is 48.
    other = std::move(target);
    EXPECT_EQ(48u, other.Size());
    EXPECT_EQ(0u, target.Size());
}

}  // namespace
}  // namespace orv
