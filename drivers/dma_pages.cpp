/*
 * Hands out and takes back 4 KiB pages that devices can reach, keeping freed window pages in a
 * list threaded through the pages themselves.
 */
#include "drivers/dma_pages.h"

#include <cstring>

#include "kernel/dma_window.h"
#include "kernel/frames.h"
#include "kernel/phys.h"

using namespace kernel;

namespace drivers {

DmaPage dma_page_alloc() {
    uint64_t page = 0;
    if (dma_window.free_pages != 0) {
        page = dma_window.free_pages;
        // A free page holds the next one's address in its first 8 bytes, so the link is read
        // before the memset below erases it.
        std::memcpy(&dma_window.free_pages, phys_ptr(page), 8);
    } else if (dma_window.end != 0) {
        if (dma_window.next >= dma_window.end) return {false, 0};
        page = dma_window.next;
        dma_window.next += 4096;
    } else {
        FrameAlloc f = frame_alloc(0);
        if (!f.ok) return {false, 0};
        page = f.address;
    }
    std::memset(phys_ptr(page), 0, 4096);
    return {true, page};
}

void dma_page_free(uint64_t page) {
    if (page == 0) return;
    if (dma_window.end != 0) {
        std::memcpy(phys_ptr(page), &dma_window.free_pages, 8);
        dma_window.free_pages = page;
    } else {
        frame_free(page, 0);
    }
}

}  // namespace drivers
