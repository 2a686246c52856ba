/*
 * Builds an identity map of the first 512 GiB and walks such tables in software. Building splits a
 * GiB into 2 MiB blocks only where RAM or the framebuffer reaches into it; the walk also follows
 * level-3 tables.
 */
#include "kernel/page_tables.h"

#include <cstring>

#include "kernel/console.h"
#include "kernel/frames.h"

using namespace board;

namespace kernel {

namespace {
constexpr uint64_t k1GiB = 1ull << 30;
constexpr uint64_t k2MiB = 2ull << 20;

uint64_t* new_table() {
    FrameAlloc f = frame_alloc(0);
    if (!f.ok) kernel_panic("out of memory (page table allocation failed)");
    auto* t = reinterpret_cast<uint64_t*>(f.address);
    memset(t, 0, kFrameSize);
    return t;
}

// The order decides: the DMA window and framebuffer may lie below ram_top and would otherwise be
// mapped cacheable.
uint64_t block_attributes(const MemoryLayout& m, uint64_t a) {
    if (m.dma_base && a == m.dma_base) return kDescNonCacheable;
    if (a >= m.fb_lo && a < m.fb_hi) return kDescNonCacheable;
    if (a < m.ram_top) return kDescNormal;
    return kDescDevice;
}
}  // namespace

uint64_t page_tables_build(const MemoryLayout& m) {
    uint64_t* l0 = new_table();
    uint64_t* l1 = new_table();
    l0[0] = reinterpret_cast<uint64_t>(l1) | 3;
    for (uint64_t i = 0; i < 512; i++) {
        uint64_t lo = i * k1GiB, hi = lo + k1GiB;
        bool fb_overlap = m.fb_hi > lo && m.fb_lo < hi;
        // With ram_top at 0x60000000, the GiB at 0x40000000 is split and its upper half becomes
        // device blocks.
        if (lo >= m.ram_top && !fb_overlap) {
            l1[i] = lo | kDescDevice;
            continue;
        }
        uint64_t* l2 = new_table();
        for (uint64_t j = 0; j < 512; j++) {
            uint64_t a = lo + j * k2MiB;
            l2[j] = a | block_attributes(m, a);
        }
        l1[i] = reinterpret_cast<uint64_t>(l2) | 3;
    }
    return reinterpret_cast<uint64_t>(l0);
}

uint64_t page_tables_lookup(uint64_t l0, uint64_t va) {
    uint64_t table = l0;
    for (int shift = 39; shift >= 12; shift -= 9) {
        uint64_t d = reinterpret_cast<const uint64_t*>(table & kDescAddressMask)[(va >> shift) & 511];
        if (!(d & 1)) return 0;
        // Above level 3, a clear bit 1 marks a block, which ends the walk early.
        if (shift == 12 || !(d & 2)) return d;
        table = d;
    }
    return 0;
}

}  // namespace kernel
