#pragma once
#include <cstdint>

namespace drivers {

// Single zero-filled 4 KiB pages for device rings and buffers: from the DMA window's
// free list, then its cursor, or page frames when there is no window.
struct DmaPage {
    bool ok;
    uint64_t address;
};
DmaPage dma_page_alloc();
// Gives a page back; 0 is ignored.
void dma_page_free(uint64_t page);

}  // namespace drivers
