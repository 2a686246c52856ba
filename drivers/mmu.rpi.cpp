/*
 * Finds the end of RAM and turns on address translation with the caches. The tables are built and
 * their root kept in kernel_ttbr0 before any control register changes.
 */
#include "board/mmu.h"

#include "drivers/mailbox.h"
#include "drivers/mailbox_messages.h"
#include "kernel/board.h"
#include "kernel/page_tables.h"

using namespace kernel;
using namespace drivers;

namespace board {

uint64_t kernel_ttbr0 = 0;

uint64_t board_ram_top() {
    if (board_kind == kBoardVersalVirt) return versal_ram_end();
    mailbox_arm_memory_request(mailbox_buffer);
    // Without an answer, assume 128 MiB.
    if (!mailbox_call()) return 0x8000000;
    ArmMemory mem = mailbox_arm_memory_answer(mailbox_buffer);
    return uint64_t{mem.base} + mem.size;
}

bool board_mmu_enable(const MemoryLayout& layout) {
    uint64_t l0 = page_tables_build(layout);
    kernel_ttbr0 = l0;
    uint64_t mmfr0;
    asm volatile("mrs %0, id_aa64mmfr0_el1" : "=r"(mmfr0));
    uint64_t parange = mmfr0 & 0xF;
    if (parange > 5) parange = 5;
    // The CPU's physical address range goes into the field at bit 32, capped at 5, which means 48
    // bits.
    uint64_t tcr = 0x803510ull | (parange << 32);
    asm volatile("msr mair_el1, %0" ::"r"(uint64_t{0x4400FF}));
    asm volatile("msr tcr_el1, %0" ::"r"(tcr));
    asm volatile(
        "dsb sy\n msr ttbr0_el1, %0\n isb\n dsb ishst\n tlbi vmalle1is\n dsb ish\n isb\n"
        "ic iallu\n dsb sy\n isb" ::"r"(l0)
        : "memory");
    uint64_t sctlr;
    asm volatile("mrs %0, sctlr_el1" : "=r"(sctlr));
    // Sets the MMU, data cache and instruction cache bits, and clears alignment checking.
    sctlr = (sctlr & ~uint64_t{0b110}) | 0x1005;
    asm volatile("msr sctlr_el1, %0\n isb" ::"r"(sctlr) : "memory");
    return true;
}

}  // namespace board
