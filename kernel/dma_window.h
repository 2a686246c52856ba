#pragma once
#include <cstdint>

namespace kernel {

// A 2 MiB window of non-cacheable memory for device buffers. Users carve it by
// advancing `next`; freed pages go on the `free_pages` list.
struct DmaWindow {
    uint64_t free_pages;  // first word of each page links the next; 0 ends
    uint64_t next;        // lowest address not handed out yet
    uint64_t end;         // base + 2 MiB, or 0 when there is no window
};
extern DmaWindow dma_window;
constexpr uint64_t kDmaWindowSize = 2ull << 20;

}  // namespace kernel
