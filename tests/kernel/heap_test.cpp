#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "board/memory.h"
#include "host/host_board.h"
#include "kernel/console.h"
#include "kernel/frames.h"
#include "kernel/heap.h"

using namespace board;
using namespace kernel;

namespace {

struct Panic : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A fresh pool of `frames` frames at a 64 MiB-aligned address inside the host mapping.
class HeapTest : public ::testing::Test {
protected:
    uint64_t base = 0;
    void SetUp() override {
        uint64_t start, size;
        ASSERT_TRUE(board_memory_range(start, size));
        base = (start + (64ull << 20) - 1) & ~((64ull << 20) - 1);
        frames_reset();
        heap_reset();
        host_console_echo(false);
        host_console_take();
        host_set_halt_handler([] { throw Panic(host_console_take()); });
    }
    void TearDown() override {
        host_set_halt_handler(nullptr);
        host_console_echo(true);
        frames_reset();
        heap_reset();
    }
    void give(uint64_t frames) { frame_free_range(base, base + frames * kFrameSize); }
    static uint64_t header(void* p) { return *reinterpret_cast<uint64_t*>(reinterpret_cast<uint64_t>(p) - 8); }
};

// Every free list in order from its head, with the counts.
std::vector<std::vector<uint64_t>> free_lists() {
    std::vector<std::vector<uint64_t>> lists;
    for (int k = 0; k <= kFrameMaxOrder; k++) {
        std::vector<uint64_t> l;
        for (uint64_t b = frame_free_lists.head[k]; b != kFrameNone; b = *reinterpret_cast<uint64_t*>(b)) l.push_back(b);
        EXPECT_EQ(l.size(), frame_free_lists.count[k]) << k;
        lists.push_back(l);
    }
    return lists;
}

TEST_F(HeapTest, RangeFeedEqualsFreeingFrameByFrame) {
    // Unaligned at both ends and spanning a whole order-14 block.
    uint64_t start = base + 3 * kFrameSize + 100, end = base + 20000 * kFrameSize + 5;
    frame_free_range(start, end);
    auto fast = free_lists();
    frames_reset();
    for (uint64_t f = base + 4 * kFrameSize; f + kFrameSize <= end; f += kFrameSize) frame_free(f, 0);
    EXPECT_EQ(fast, free_lists());
    EXPECT_EQ(frame_free_kib(), (20000 - 4) * 4u);
}

// A reserved range counts as free from the start but writes nothing until allocations
// need it; taken whole, then all given back, it holds the eager feed's blocks.
TEST_F(HeapTest, ReservedRangeFeedsOnDemandAndEndsAsTheEagerFeed) {
    uint64_t start = base + 3 * kFrameSize + 100, end = base + 20000 * kFrameSize + 5;
    auto sorted_lists = [] {
        auto lists = free_lists();
        for (auto& l : lists) std::sort(l.begin(), l.end());
        return lists;
    };
    frame_free_range(start, end);
    auto eager = sorted_lists();
    frames_reset();
    frame_reserve_range(start, end);
    EXPECT_EQ(frame_free_kib(), (20000 - 4) * 4u);
    for (int k = 0; k <= kFrameMaxOrder; k++) EXPECT_EQ(frame_free_lists.count[k], 0u) << k;
    // The range's first block (order 2, at frame 4) is fed for the first frame.
    FrameAlloc first = frame_alloc(0);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.address, base + 4 * kFrameSize);
    EXPECT_EQ(frame_free_kib(), (20000 - 5) * 4u);
    EXPECT_EQ(frame_free_lists.count[0] + frame_free_lists.count[1], 2u);
    // Blocks of every size, largest first, until nothing is left; then all back.
    std::vector<FrameFreed> taken{{first.address, 0}};
    for (int k = kFrameMaxOrder; k >= 0; k--)
        for (FrameAlloc a = frame_alloc(k); a.ok; a = frame_alloc(k)) taken.push_back({a.address, k});
    EXPECT_EQ(frame_free_kib(), 0u);
    for (const FrameFreed& t : taken) frame_free(t.address, t.order);
    EXPECT_EQ(frame_free_kib(), (20000 - 4) * 4u);
    EXPECT_EQ(sorted_lists(), eager);
}

TEST_F(HeapTest, SizeClassesAndFrameRuns) {
    give(64);
    struct Case { uint64_t size; uint64_t header; };
    const Case cases[] = {
        {0, 0}, {8, 0}, {9, 1}, {100, 3}, {2040, 7},
        {2041, kHeapFrameBit | 0}, {4089, kHeapFrameBit | 1},
    };
    for (const Case& c : cases) {
        void* p = heap_alloc(c.size);
        ASSERT_NE(p, nullptr) << c.size;
        EXPECT_EQ(header(p), c.header) << c.size;
        EXPECT_EQ(reinterpret_cast<uint64_t>(p) % 8, 0u);
        EXPECT_GE(heap_block_size(p), c.size);
    }
}

TEST_F(HeapTest, FreshClassPageIsCarvedInAddressOrder) {
    give(8);
    auto* a = static_cast<uint8_t*>(heap_alloc(100));
    auto* b = static_cast<uint8_t*>(heap_alloc(100));
    uint64_t frame = reinterpret_cast<uint64_t>(a) - 8;
    EXPECT_EQ(frame % kFrameSize, 0u);
    EXPECT_EQ(b, a + 128);
    heap_free(b);
    EXPECT_EQ(heap_alloc(100), b);  // the freed block is reused first
}

TEST_F(HeapTest, BuddiesMergeInEitherOrder) {
    give(2);  // one 8 KiB-aligned pair, merged into one order-1 block
    EXPECT_EQ(frame_free_lists.count[1], 1u);
    FrameAlloc lo = frame_alloc(0);
    FrameAlloc hi = frame_alloc(0);
    ASSERT_TRUE(lo.ok && hi.ok);
    EXPECT_EQ(hi.address, lo.address + kFrameSize);
    frame_free(hi.address, 0);
    EXPECT_TRUE(frame_is_free(hi.address, 0));  // buddy still taken: stays order 0
    FrameFreed f = frame_free(lo.address, 0);
    EXPECT_EQ(f.address, lo.address);
    EXPECT_EQ(f.order, 1);
    EXPECT_EQ(frame_free_lists.count[0], 0u);
    EXPECT_FALSE(frame_is_free(hi.address, 0));
}

TEST_F(HeapTest, SplitGivesLowestBlockAndFreesTheRest) {
    give(32);  // one order-5 block
    ASSERT_EQ(frame_free_lists.count[5], 1u);
    FrameAlloc a = frame_alloc(3);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.address, base);
    EXPECT_EQ(frame_free_lists.count[5], 0u);
    EXPECT_EQ(frame_free_lists.count[4], 1u);
    EXPECT_EQ(frame_free_lists.count[3], 1u);
    EXPECT_FALSE(frame_alloc(15).ok);
    EXPECT_EQ(frame_free_kib(), (16 + 8) * 4u);
}

TEST_F(HeapTest, UseReturnsToWhereItStarted) {
    give(256);
    uint64_t before = heap_bytes_in_use();
    std::vector<void*> blocks;
    for (uint64_t n = 1; n < 20000; n += 97) blocks.push_back(heap_alloc(n));
    EXPECT_GT(heap_bytes_in_use(), before);
    for (void* p : blocks) heap_free(p);
    EXPECT_EQ(heap_bytes_in_use(), before);
}

// Whether the heap could give a block, asked without taking it, agrees with heap_alloc:
// blocks the reserve has not handed out yet count, and free memory in pieces holds no
// block larger than a piece.
TEST_F(HeapTest, RoomForABlockAgreesWithTheAllocation) {
    frame_reserve_range(base, base + 64 * kFrameSize);
    EXPECT_TRUE(heap_has_room(64 * kFrameSize - 8));
    EXPECT_FALSE(heap_has_room(64 * kFrameSize - 7));  // with its header, past 64 frames
    EXPECT_FALSE(heap_has_room((kFrameSize << kFrameMaxOrder) + 1));
    std::vector<uint64_t> frames;
    for (FrameAlloc a = frame_alloc(0); a.ok; a = frame_alloc(0)) frames.push_back(a.address);
    ASSERT_EQ(frames.size(), 64u);
    EXPECT_FALSE(heap_has_room(16));
    for (size_t i = 1; i < frames.size(); i += 2) frame_free(frames[i], 0);
    EXPECT_EQ(frame_free_kib(), 128u);
    EXPECT_TRUE(heap_has_room(kFrameSize - 8));
    EXPECT_FALSE(heap_has_room(kFrameSize - 7));
    EXPECT_EQ(heap_alloc(kFrameSize - 7), nullptr);
    void* p = heap_alloc(kFrameSize - 8);
    EXPECT_NE(p, nullptr);
    heap_free(p);
}

TEST_F(HeapTest, ExhaustionGivesNullAndCorruptionPanics) {
    give(4);
    std::vector<void*> blocks;
    while (void* p = heap_alloc(3000)) blocks.push_back(p);
    EXPECT_EQ(blocks.size(), 4u);
    EXPECT_EQ(heap_alloc(64ull << 20), nullptr);  // order above 14
    auto* p = static_cast<uint64_t*>(blocks[0]);
    p[-1] = 12345;  // a header that is neither a class nor a frame run
    try {
        heap_free(p);
        FAIL() << "no panic";
    } catch (const Panic& e) {
        EXPECT_EQ(std::string(e.what()), "KERNEL PANIC: heap corrupted (bad block header)\n");
    }
}

}  // namespace
