#include "board/cpu.h"
#include "board/framebuffer.h"
#include "board/halt.h"
#include "board/memory.h"
#include "board/timer.h"
#include "drivers/mailbox.h"
#include "drivers/mailbox_messages.h"
#include "kernel/board.h"

using namespace kernel;
using namespace drivers;

namespace board {

extern "C" char __kernel_end[];

uint64_t board_midr() {
    uint64_t v;
    asm volatile("mrs %0, midr_el1" : "=r"(v));
    return v;
}

void board_yield() { asm volatile("yield"); }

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

namespace {

// The test board's framebuffer: plain RAM at the top, read by the tests through the
// QEMU monitor; the frame allocator is kept below it.
FramebufferInfo versal_framebuffer() {
    FramebufferInfo info{};
    info.present = true;
    info.bpp = 32;
    info.width = kVersalFbWidth;
    info.height = kVersalFbHeight;
    info.pitch = 4 * kVersalFbWidth;
    info.margin_x = info.width / 48;
    info.margin_y = info.height / 48;
    info.address = versal_framebuffer_address(versal_ram_end());
    return info;
}

}  // namespace

void board_framebuffer_init(FramebufferInfo& info) {
    info = FramebufferInfo{};
    if (board_kind == kBoardVersalVirt) {
        info = versal_framebuffer();
        return;
    }
    mailbox_fb_request(mailbox_buffer);
    if (!mailbox_call()) return;
    // The EDID read reuses the message buffer: take the answers first.
    FbAnswer answer = mailbox_fb_answer(mailbox_buffer);
    uint8_t edid[129] = {};
    if (board_is_pi5) mailbox_get_edid(edid);
    info = framebuffer_from_answer(answer, board_is_pi5, board_is_pi5 ? edid : nullptr);
}

bool board_memory_range(uint64_t& base, uint64_t& size) {
    uint64_t above_stack = (reinterpret_cast<uint64_t>(__kernel_end) + 4095) & ~4095ull;
    uint64_t start, end;
    mailbox_arm_memory_request(mailbox_buffer);
    if (board_kind == kBoardVersalVirt) {
        start = above_stack;
        end = versal_framebuffer_address(versal_ram_end());
    } else if (mailbox_call()) {
        ArmMemory mem = mailbox_arm_memory_answer(mailbox_buffer);
        start = mem.base > above_stack ? mem.base : above_stack;
        end = uint64_t{mem.base} + mem.size;
    } else {
        // Without the firmware's answer: from max(16 MiB, above the boot stack) to 128 MiB.
        start = above_stack > 0x1000000 ? above_stack : 0x1000000;
        end = 0x8000000;
    }
    start = (start + 4095) & ~4095ull;
    if (end > (1ull << 32)) end = 1ull << 32;
    base = start;
    size = end > start ? end - start : 0;
    return true;
}

void board_halt() {
    for (;;) asm volatile("wfi");
}

}  // namespace board
