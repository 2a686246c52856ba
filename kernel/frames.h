#pragma once
#include <cstdint>

namespace kernel {

// Buddy allocator over 4 KiB page frames below 4 GiB; blocks of order 0 to 14
// (2^order frames, aligned to their size).
constexpr int kFrameMaxOrder = 14;
constexpr uint64_t kFrameSize = 4096;
constexpr uint64_t kFrameNone = ~0ull;
constexpr uint64_t kFrameLimit = 1ull << 32;

struct FrameFreeLists {
    uint64_t head[kFrameMaxOrder + 1];   // kFrameNone when empty
    uint64_t count[kFrameMaxOrder + 1];
};
extern FrameFreeLists frame_free_lists;

struct FrameAlloc {
    bool ok;
    uint64_t address;
};
struct FrameFreed {
    uint64_t address;
    int order;
};

// A block of 2^order frames; memory not cleared.
FrameAlloc frame_alloc(uint64_t order);
// Gives a block back, merging it with free buddies; returns the block finally inserted.
FrameFreed frame_free(uint64_t address, int order);
// Feeds every whole frame of [start, end) (end capped at 4 GiB) to the allocator.
void frame_free_range(uint64_t start, uint64_t end);
// The same frames, handed to the free lists block by block as allocations need them:
// a free block keeps its list links in its own first words, so feeding all of memory
// at start-up would write to a page of every block. Counted as free all along.
void frame_reserve_range(uint64_t start, uint64_t end);
// Free memory in KiB: the sum over orders of count x 2^(order + 2).
uint64_t frame_free_kib();
// Whether frame_alloc(order) would succeed now: free memory is not enough, the block
// must be whole (a free list of that order or above, or a block the reserve would give).
bool frame_available(uint64_t order);
// Whether the block at address is free as a whole block of this order.
bool frame_is_free(uint64_t address, int order);
// Forgets every free block and the reserve (tests start from an empty pool).
void frames_reset();

}  // namespace kernel
