#include "board/framebuffer.h"
#include "board/halt.h"
#include "board/memory.h"
#include "board/timer.h"

extern "C" char __kernel_end[];

uint64_t board_counter() {
    uint64_t v;
    asm volatile("isb; mrs %0, cntpct_el0" : "=r"(v));
    return v;
}

uint64_t board_counter_freq() {
    uint64_t v;
    asm volatile("mrs %0, cntfrq_el0" : "=r"(v));
    return v;
}

void board_framebuffer_init(FramebufferInfo& info) { info = FramebufferInfo{}; }

bool board_memory_range(uint64_t& base, uint64_t& size) {
    // Without the firmware's answer: from max(16 MiB, above the boot stack) to 128 MiB.
    uint64_t start = (reinterpret_cast<uint64_t>(__kernel_end) + 4095) & ~4095ull;
    if (start < 0x1000000) start = 0x1000000;
    base = start;
    size = 0x8000000 - start;
    return true;
}

void board_halt() {
    for (;;) asm volatile("wfi");
}
