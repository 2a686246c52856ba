#pragma once
#include <cstdint>

namespace board {

// Board seam: the identity map with caches.
struct MemoryLayout {
    uint64_t ram_top;   // normal memory below this
    uint64_t dma_base;  // 2 MiB non-cacheable window, 0 when none
    uint64_t fb_lo;     // framebuffer range, non-cacheable, 2 MiB aligned
    uint64_t fb_hi;
};

// Where RAM ends for the page tables (not limited to 4 GiB).
uint64_t board_ram_top();
// Builds the identity tables for `layout` and turns the MMU and caches on; false where
// there is nothing to turn on (host).
bool board_mmu_enable(const MemoryLayout& layout);

}  // namespace board
