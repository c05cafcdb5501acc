/*
 * Tests StackBackedStorage<N>, which starts in a zeroed inline array of N bytes and moves to a
 * heap block aligned to 16 bytes when a request exceeds N. It either doubles or jumps straight to
 * the requested size, keeps the first old_size bytes and zeroes the rest. Appended text stays
 * NUL-terminated, and requests above kMaxCapacity are refused without changing anything.
 */
#include "Common/StackBackedStorage.h"

#include "Common/Exception.h"
#include "tests/Common/DiagnosticText.h"
#include "tests/support/ExpectThrowMsg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace orv {
namespace {

using Common::BadAllocException;

// Expected what() text of the over-capacity refusal. The requested size is not part of it; it
// comes back as ExtraValue.
std::string OverCapacityText() {
    return test::DiagnosticText(
        "Bad Allocation", "new_size is over the maximum capacity of AlignedBuffer.",
        "StackBackedStorage.cpp", "GrowHeapArray(UInt32 old_size, UInt32 new_size)", "132");
}

TEST(StackBackedStorageTest, FreshStorageIsInlineAndZeroed) {
    StackBackedStorage<256> storage;
    EXPECT_FALSE(storage.OnHeap());
    EXPECT_EQ(256u, storage.Capacity());
    EXPECT_EQ(0u, storage.Length());
    for (UInt32 i = 0; i < storage.Capacity(); ++i) {
        ASSERT_EQ(0, storage.Data()[i]);
    }
}

// Both calls pass old_size 0, so only capacities are compared. With N = 256, 257 doubles to 512
// and 513 then doubles to 1024, while 5000 exceeds the doubled size and is taken as is. A request
// at or below the current capacity leaves it alone.
TEST(StackBackedStorageTest, GrowthSteps) {
    struct Case {
        UInt32 firstRequest;
        UInt32 secondRequest;
        UInt32 capacityAfterFirst;
        UInt32 capacityAfterSecond;
    };
    const Case cases[] = {
        {256, 256, 256, 256},                          // exactly N stays inline
        {257, 257, 512, 512},                          // N + 1 doubles
        {257, 513, 512, 1024},                         // doubling again
        {5000, 5000, 5000, 5000},                      // a large request jumps straight to its size
        {300, 5000, 512, 5000},   {100, 0, 256, 256},  // smaller requests never shrink or move
    };
    for (const Case& c : cases) {
        StackBackedStorage<256> storage;
        storage.GrowHeapArray(0, c.firstRequest);
        EXPECT_EQ(c.capacityAfterFirst, storage.Capacity()) << c.firstRequest;
        storage.GrowHeapArray(0, c.secondRequest);
        EXPECT_EQ(c.capacityAfterSecond, storage.Capacity()) << c.secondRequest;
        if (storage.OnHeap()) {
            EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(storage.Data()) % 16);
        }
    }
}

// 129 exceeds 128, so the capacity doubles to 256. Bytes from 100 up read zero even though the
// inline array held 'a' there.
TEST(StackBackedStorageTest, GrowthKeepsContentAndZeroesTheRest) {
    StackBackedStorage<128> storage;
    std::memset(storage.Data(), 'a', 128);
    storage.GrowHeapArray(100, 129);  // keep only the first 100 bytes
    ASSERT_EQ(256u, storage.Capacity());
    for (UInt32 i = 0; i < 100; ++i) {
        ASSERT_EQ('a', storage.Data()[i]) << i;
    }
    for (UInt32 i = 100; i < 256; ++i) {
        ASSERT_EQ(0, storage.Data()[i]) << i;
    }
}

// old_size is limited to the 16 inline bytes, so the heap block holds 16 'a's followed by zeros,
// and the string conversion relies on those zeros to stop.
TEST(StackBackedStorageTest, OldSizeBeyondTheStorageCopiesOnlyWhatExists) {
    StackBackedStorage<16> storage;
    std::memset(storage.Data(), 'a', 16);
    storage.GrowHeapArray(1000, 2000);  // only 16 bytes exist to be kept
    ASSERT_EQ(2000u, storage.Capacity());
    EXPECT_EQ(std::string(16, 'a'), std::string(reinterpret_cast<const char*>(storage.Data())));
}

// The loop appends 2000 bytes two at a time, which forces several doublings from 128; the content
// must still read as one NUL-terminated string.
TEST(StackBackedStorageTest, AppendKeepsContentNulTerminatedAcrossGrowth) {
    StackBackedStorage<128> storage;
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        const char piece[] = {static_cast<char>('a' + i % 26), static_cast<char>('A' + i % 26)};
        storage.Append(piece, sizeof piece);
        expected.append(piece, sizeof piece);
    }
    ASSERT_EQ(expected.size(), storage.Length());
    EXPECT_GT(storage.Capacity(), storage.Length());
    EXPECT_EQ(expected, std::string(reinterpret_cast<const char*>(storage.Data())));
}

// Appending needs the length plus one spare byte: 7 + 1 = 8 fits N = 8, while 8 + 1 = 9 does not
// and doubles the capacity to 16.
TEST(StackBackedStorageTest, AppendReservesOneSpareByte) {
    StackBackedStorage<8> storage;
    storage.Append("1234567", 7);  // 7 + 1 spare fits the inline array
    EXPECT_FALSE(storage.OnHeap());
    storage.Append("8", 1);  // 8 + 1 spare does not
    EXPECT_TRUE(storage.OnHeap());
    EXPECT_EQ(16u, storage.Capacity());
    EXPECT_STREQ("12345678", reinterpret_cast<const char*>(storage.Data()));
}

// A refused request leaves the storage inline, with its four bytes and its length as they were.
// The rejected size comes back as ExtraValue.
TEST(StackBackedStorageTest, OverCapacityIsRefusedAndChangesNothing) {
    StackBackedStorage<256> storage;
    storage.Append("keep", 4);
    EXPECT_THROW_MSG(storage.GrowHeapArray(4, 4294963201u), BadAllocException, OverCapacityText());
    EXPECT_THROW_MSG(storage.GrowHeapArray(4, 0xFFFFFFFFu), BadAllocException, OverCapacityText());
    EXPECT_FALSE(storage.OnHeap());
    EXPECT_EQ(4u, storage.Length());
    EXPECT_STREQ("keep", reinterpret_cast<const char*>(storage.Data()));

    try {
        storage.GrowHeapArray(0, 4294963201u);
        FAIL() << "no exception";
    } catch (const BadAllocException& error) {
        EXPECT_EQ(4294963201u, error.ExtraValue());
    }
}

// After the refusal the three bytes and the length are unchanged.
TEST(StackBackedStorageTest, AppendWhoseTotalWouldWrapIsRefused) {
    StackBackedStorage<16> storage;
    storage.Append("abc", 3);
    // 3 + 0xFFFFFFFE + 1 wraps to 2 in 32 bits; it must not pass as a small request.
    EXPECT_THROW(storage.Append("x", 0xFFFFFFFEu), BadAllocException);
    EXPECT_EQ(3u, storage.Length());
    EXPECT_STREQ("abc", reinterpret_cast<const char*>(storage.Data()));
}

// Either outcome passes, but a failure must be AlignedBuffer's allocation failure, not the
// over-capacity refusal.
TEST(StackBackedStorageTest, MaximumCapacityIsNotTheOverCapacityError) {
    // The heap may or may not supply this much; either way the request is within the limit.
    StackBackedStorage<256> storage;
    try {
        storage.GrowHeapArray(0, StackBackedStorage<256>::kMaxCapacity);
        EXPECT_EQ(StackBackedStorage<256>::kMaxCapacity, storage.Capacity());
    } catch (const BadAllocException& error) {
        EXPECT_EQ("allocated_array == 0", error.Condition());
        EXPECT_EQ(223u, error.Line());
        EXPECT_EQ("AlignedBuffer.cpp", error.Filename());
        EXPECT_EQ("Allocate(UInt32 num_bytes)", error.Function());
        EXPECT_EQ(4294963216u, error.ExtraValue());
    }
}

}  // namespace
}  // namespace orv
