#include "kernel/frames.h"

#include <cstring>

namespace kernel {

FrameFreeLists frame_free_lists = {
    {kFrameNone, kFrameNone, kFrameNone, kFrameNone, kFrameNone, kFrameNone, kFrameNone, kFrameNone,
     kFrameNone, kFrameNone, kFrameNone, kFrameNone, kFrameNone, kFrameNone, kFrameNone},
    {},
};

namespace {

// Bit set = that block is free at that order. The bits of the blocks below the top
// order are kept by region (one top-order block, 64 MiB): a region's bits for every
// order fill one page, so splitting and merging inside a region touch that page alone
// rather than a page of each order's bitmap. Order 14 has a bit per region.
constexpr uint64_t kRegionShift = 12 + kFrameMaxOrder;
constexpr uint64_t kRegions = kFrameLimit >> kRegionShift;  // 64
constexpr uint64_t kRegionBytes = 4096;
// Where order k's bits start in a region: after 2^14 + 2^13 + ... + 2^(15-k) bits.
constexpr uint64_t region_bit_offset(int order) {
    return (uint64_t{1} << (kFrameMaxOrder + 1)) - (uint64_t{1} << (kFrameMaxOrder + 1 - order));
}
static_assert(region_bit_offset(kFrameMaxOrder) <= kRegionBytes * 8);
alignas(kRegionBytes) uint8_t frame_bitmaps[kRegions * kRegionBytes];
uint8_t frame_top_bits[kRegions / 8];

uint8_t& bitmap_byte(uint64_t addr, int order, uint8_t& mask) {
    uint64_t region = addr >> kRegionShift;
    if (order == kFrameMaxOrder) {
        mask = static_cast<uint8_t>(1u << (region & 7));
        return frame_top_bits[region >> 3];
    }
    uint64_t within = (addr >> (12 + order)) & ((uint64_t{1} << (kFrameMaxOrder - order)) - 1);
    uint64_t b = region_bit_offset(order) + within;
    mask = static_cast<uint8_t>(1u << (b & 7));
    return frame_bitmaps[region * kRegionBytes + (b >> 3)];
}
bool bit_get(uint64_t addr, int order) {
    uint8_t mask;
    return bitmap_byte(addr, order, mask) & mask;
}
void bit_set(uint64_t addr, int order, bool on) {
    uint8_t mask;
    uint8_t& byte = bitmap_byte(addr, order, mask);
    byte = on ? (byte | mask) : (byte & ~mask);
}

uint64_t* block_words(uint64_t addr) { return reinterpret_cast<uint64_t*>(addr); }

void list_push(uint64_t addr, int order) {
    uint64_t head = frame_free_lists.head[order];
    block_words(addr)[0] = head;
    block_words(addr)[1] = kFrameNone;
    if (head != kFrameNone) block_words(head)[1] = addr;
    frame_free_lists.head[order] = addr;
    frame_free_lists.count[order]++;
    bit_set(addr, order, true);
}

// The order of the block frame_free_range takes at f: the largest aligned one that
// ends by `end`.
int block_order_at(uint64_t f, uint64_t end) {
    int k = 0;
    while (k < kFrameMaxOrder && (f & ((kFrameSize << (k + 1)) - 1)) == 0 && f + (kFrameSize << (k + 1)) <= end) k++;
    return k;
}

// What frame_reserve_range has not handed to the lists yet: [reserve_next, reserve_end).
uint64_t reserve_next = 0, reserve_end = 0;

// Moves the reserve's next block to the free lists; false when it is used up.
bool feed_reserve() {
    if (reserve_next + kFrameSize > reserve_end) return false;
    int k = block_order_at(reserve_next, reserve_end);
    frame_free(reserve_next, k);
    reserve_next += kFrameSize << k;
    return true;
}

void list_unlink(uint64_t addr, int order) {
    uint64_t next = block_words(addr)[0];
    uint64_t prev = block_words(addr)[1];
    if (prev == kFrameNone) frame_free_lists.head[order] = next;
    else block_words(prev)[0] = next;
    if (next != kFrameNone) block_words(next)[1] = prev;
    frame_free_lists.count[order]--;
    bit_set(addr, order, false);
}

}  // namespace

FrameAlloc frame_alloc(uint64_t order) {
    if (order > kFrameMaxOrder) return {false, 0};
    int i;
    while (true) {
        i = static_cast<int>(order);
        while (i <= kFrameMaxOrder && frame_free_lists.head[i] == kFrameNone) i++;
        if (i <= kFrameMaxOrder) break;
        if (!feed_reserve()) return {false, 0};
    }
    uint64_t p = frame_free_lists.head[i];
    list_unlink(p, i);
    while (i > static_cast<int>(order)) {
        i--;
        list_push(p + (kFrameSize << i), i);
    }
    return {true, p};
}

FrameFreed frame_free(uint64_t a, int k) {
    while (k < kFrameMaxOrder) {
        uint64_t buddy = ((a >> (12 + k)) ^ 1) << (12 + k);
        if (buddy >= kFrameLimit || !bit_get(buddy, k)) break;
        list_unlink(buddy, k);
        if (buddy < a) a = buddy;
        k++;
    }
    list_push(a, k);
    return {a, k};
}

void frame_free_range(uint64_t start, uint64_t end) {
    if (end > kFrameLimit) end = kFrameLimit;
    start = (start + kFrameSize - 1) & ~(kFrameSize - 1);
    // Freeing frame by frame in increasing order ends in the largest aligned blocks,
    // pushed in increasing order; inserting those blocks directly gives the same lists
    // at a fraction of the cost (start-up runs with the caches still off).
    for (uint64_t f = start; f + kFrameSize <= end;) {
        int k = block_order_at(f, end);
        frame_free(f, k);
        f += kFrameSize << k;
    }
}

void frame_reserve_range(uint64_t start, uint64_t end) {
    if (end > kFrameLimit) end = kFrameLimit;
    start = (start + kFrameSize - 1) & ~(kFrameSize - 1);
    end = end > start ? start + ((end - start) & ~(kFrameSize - 1)) : start;
    reserve_next = start;
    reserve_end = end;
}

uint64_t frame_free_kib() {
    uint64_t kib = (reserve_end - reserve_next) / 1024;
    for (int k = 0; k <= kFrameMaxOrder; k++) kib += frame_free_lists.count[k] << (k + 2);
    return kib;
}

bool frame_available(uint64_t order) {
    if (order > kFrameMaxOrder) return false;
    for (int k = static_cast<int>(order); k <= kFrameMaxOrder; k++)
        if (frame_free_lists.head[k] != kFrameNone) return true;
    for (uint64_t f = reserve_next; f + kFrameSize <= reserve_end;) {
        int k = block_order_at(f, reserve_end);
        if (static_cast<uint64_t>(k) >= order) return true;
        f += kFrameSize << k;
    }
    return false;
}

bool frame_is_free(uint64_t address, int order) { return bit_get(address, order); }

void frames_reset() {
    reserve_next = reserve_end = 0;
    for (int k = 0; k <= kFrameMaxOrder; k++) {
        frame_free_lists.head[k] = kFrameNone;
        frame_free_lists.count[k] = 0;
    }
    memset(frame_bitmaps, 0, sizeof frame_bitmaps);
    memset(frame_top_bits, 0, sizeof frame_top_bits);
}

}  // namespace kernel
