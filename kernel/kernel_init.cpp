#include "kernel/kernel_init.h"

#include "board/framebuffer.h"
#include "board/memory.h"
#include "board/serial.h"
#include "kernel/console.h"
#include "kernel/frames.h"
#include "kernel/print.h"

uint8_t kinit_done = 0;
FramebufferInfo framebuffer_info{};

void kernel_init() {
    if (kinit_done & 1) return;
    kinit_done = 1;  // first, so that calls made during start-up do not re-enter
    board_serial_init();
    board_framebuffer_init(framebuffer_info);
    console_mirror = 1;
    console_write("vesk-kernel initialized\n");

    uint64_t base = 0, size = 0;
    if (board_memory_range(base, size)) frame_free_range(base, base + size);
    console_write("mm: ");
    print_u64(frame_free_kib());
    console_write(" KiB free (frame allocator)\n");
}
