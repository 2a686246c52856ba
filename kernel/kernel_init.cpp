/*
 * Runs the one-time bring-up in an order where later steps rest on earlier ones. Serial starts
 * before the first console_write, and the counter frequency is settled before the interrupts that
 * use it. The DMA window and framebuffer bounds are fixed before the MMU goes on, because they
 * decide how memory is mapped.
 */
#include "kernel/kernel_init.h"

#include "board/framebuffer.h"
#include "board/irq.h"
#include "board/memory.h"
#include "board/mmu.h"
#include "board/serial.h"
#include "board/timer.h"
#include "kernel/board.h"
#include "kernel/console.h"
#include "kernel/dma_window.h"
#include "kernel/frames.h"
#include "kernel/print.h"
#include "kernel/start_picture.h"

using namespace board;

board::FramebufferInfo board::framebuffer_info{};

namespace kernel {

bool kinit_done = false;
uint64_t counter_freq = 0;
uint64_t boot_count = 0;
DmaWindow dma_window{};

namespace {
constexpr uint64_t k2MiB = 2ull << 20;

// A 4 MiB block holds a 2 MiB-aligned window; the block is never given back.
uint64_t carve_dma_window() {
    FrameAlloc block = frame_alloc(10);
    if (!block.ok) return 0;
    // Rounds up to the next 2 MiB boundary: a block at 0x40100000 gives 0x40200000, and the 2 MiB
    // from there still end inside the 4 MiB block.
    return (block.address + k2MiB - 1) & ~(k2MiB - 1);
}
}  // namespace

void kernel_init() {
    if (kinit_done) return;
    kinit_done = true;  // first, so that calls made during start-up do not re-enter
    board_detect();
    board_serial_init();
    board_framebuffer_init(framebuffer_info);
    start_picture_start();
    console_write("vesk-kernel initialized\n");

    board_vectors_install();
    counter_freq = board_counter_freq();
    if (counter_freq == 0) counter_freq = 62500000;
    boot_count = board_counter();
    if (board_has_interrupts() && board_interrupts_start(counter_freq))
        console_write("interrupts enabled (VBAR_EL1+intc, 100Hz heartbeat)\n");

    uint64_t base = 0, size = 0;
    if (board_memory_range(base, size)) frame_reserve_range(base, base + size);
    console_write("mm: ");
    print_u64(frame_free_kib());
    console_write(" KiB free (frame allocator)\n");

    MemoryLayout layout{};
    layout.ram_top = board_ram_top();
    layout.dma_base = carve_dma_window();
    const FramebufferInfo& fb = framebuffer_info;
    if (fb.present) {
        layout.fb_lo = fb.address & ~(k2MiB - 1);
        // Widened to 64 bits before multiplying, then rounded outwards to whole 2 MiB blocks:
        // 0x3C100000 with 0x3E8000 bytes gives 0x3C000000 to 0x3C600000.
        layout.fb_hi = (fb.address + uint64_t{fb.pitch} * fb.height + k2MiB - 1) & ~(k2MiB - 1);
    }
    if (layout.dma_base) dma_window = DmaWindow{0, layout.dma_base, layout.dma_base + kDmaWindowSize};
    if (board_mmu_enable(layout)) console_write("mmu: identity map on (caches enabled)\n");
}

}  // namespace kernel
