// Image self-tests of the exception paths: the tick, a breakpoint, fatal faults, and
// system calls made by processes at EL0.
#include "kernel/kernel_selftest.h"

#include <cstring>
#include <initializer_list>

#include "board/irq.h"
#include "kernel/console.h"
#include "kernel/frames.h"
#include "kernel/page_tables.h"
#include "kernel/print.h"
#include "kernel/process.h"
#include "kernel/selftest.h"
#include "kernel/trap.h"

namespace board {
extern uint64_t kernel_ttbr0;  // the MMU driver's kernel tables
}

using namespace board;

namespace kernel {

extern "C" char user_blob_start[], user_blob_end[], user_task_b[], user_task_fault[];

namespace {

// Descriptor bits: EL0 may access, no writes, no execution at EL1, no execution at EL0.
constexpr uint64_t kEl0 = 1u << 6, kReadOnly = 1u << 7, kPxn = 1ull << 53, kUxn = 1ull << 54;

// Gives 2^order contiguous frames, cleared. It panics when none can be had, so callers use the
// address unchecked.
uint64_t zeroed(uint64_t order) {
    FrameAlloc f = frame_alloc(order);
    if (!f.ok) kernel_panic("out of memory (selftest)");
    memset(reinterpret_cast<void*>(f.address), 0, kFrameSize << order);
    return f.address;
}

// Drops the attribute bits of a descriptor; the address left works as a pointer because the kernel
// is identity mapped.
uint64_t* table_at(uint64_t desc) { return reinterpret_cast<uint64_t*>(desc & kDescAddressMask); }

// Tables that map the kernel exactly as its own do, with table descriptors down to a
// level-3 table for the 2 MiB holding `user`: there the code page is EL0 read/execute,
// the data page EL0 read/write, and the page after it unmapped.
uint64_t process_tables(uint64_t user) {
    uint64_t* kl1 = table_at(reinterpret_cast<uint64_t*>(kernel_ttbr0)[0]);
    auto* l0 = reinterpret_cast<uint64_t*>(zeroed(0));
    auto* l1 = reinterpret_cast<uint64_t*>(zeroed(0));
    auto* l2 = reinterpret_cast<uint64_t*>(zeroed(0));
    auto* l3 = reinterpret_cast<uint64_t*>(zeroed(0));
    // Every other GiB keeps the kernel's own entry, so kernel code and data stay mapped while a
    // process's tables are loaded.
    memcpy(l1, kl1, kFrameSize);
    // For user = 0x40204000, gi is 1 and mi is 1; the block then starts at 0x40200000, so the code
    // page is index 4 of the level-3 table.
    uint64_t gi = (user >> 30) & 511, mi = (user >> 21) & 511;
    memcpy(l2, table_at(kl1[gi]), kFrameSize);
    // The kernel must map this GiB through a level-2 table and these 2 MiB as one block, since the
    // block's address and attributes are split over 512 pages below.
    uint64_t block = l2[mi];
    uint64_t attrs = block & ~kDescAddressMask;
    uint64_t base = block & kDescAddressMask;
    // Bit 1 must be set in a level-3 page descriptor, while a block has it clear: attributes
    // ending in 0x701 become 0x703.
    for (uint64_t i = 0; i < 512; i++) l3[i] = (base + i * kFrameSize) | attrs | 2;
    uint64_t code = ((user - base) >> 12);
    // The kernel's attributes forbid execution at EL0, so that bit is cleared here and the EL1 one
    // set instead.
    l3[code] = user | ((attrs | 2 | kEl0 | kReadOnly | kPxn) & ~kUxn);
    l3[code + 1] = (user + kFrameSize) | attrs | 2 | kEl0 | kPxn | kUxn;
    // An access that runs off the end of the data page faults here instead of reaching the next
    // frame.
    l3[code + 2] = 0;
    l2[mi] = reinterpret_cast<uint64_t>(l3) | 3;
    l1[gi] = reinterpret_cast<uint64_t>(l2) | 3;
    l0[0] = reinterpret_cast<uint64_t>(l1) | 3;
    // The table writes must be visible to the table walker before these tables are loaded into
    // TTBR0.
    asm volatile("dsb ish" ::: "memory");
    return reinterpret_cast<uint64_t>(l0);
}

// Copies the EL0 program to a fresh block (code page, data page, unmapped page).
uint64_t load_user_program() {
    // Order 2 gives four frames: code, data, the page left unmapped and a spare. The program has
    // to fit in the first, as the data page is not executable.
    uint64_t user = zeroed(2);
    size_t n = static_cast<size_t>(user_blob_end - user_blob_start);
    memcpy(reinterpret_cast<void*>(user), user_blob_start, n);
    // The code was written through the data cache: it is cleaned line by line, then the
    // instruction cache is dropped, so that EL0 does not fetch stale instructions.
    for (uint64_t p = user; p < user + n; p += 64) asm volatile("dc cvau, %0" ::"r"(p) : "memory");
    asm volatile("dsb ish\n ic iallu\n dsb ish\n isb" ::: "memory");
    char* data = reinterpret_cast<char*>(user + kFrameSize);
    memcpy(data + 2048, "user: hi\n", 9);
    memcpy(data + 2100, "a/b.c", 5);
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is no continuation byte, so this pair is
    // invalid text.
    data[2200] = static_cast<char>(0xC3);
    data[2201] = 0x28;
    // These four bytes end exactly at the page's end (4092 + 4 = 4096); one byte more would touch
    // the unmapped page.
    memcpy(data + 4092, "end\n", 4);
    return user;
}

void make_process(uint64_t slot, uint64_t ttbr0, uint64_t entry, uint64_t stack) {
    ProcessSlot& s = process_slots[slot];
    s = ProcessSlot{};
    // The stack grows down, so its top is the address just past its four frames.
    s.kstack_top = zeroed(2) + 4 * kFrameSize;
    s.ttbr0 = ttbr0;
    s.state = kSlotRunnable;
    TrapFrame* f = saved_frame(slot);
    f->elr = entry;
    f->sp_el0 = stack;
    f->spsr = 0;  // EL0 with interrupts on
}

// Loads the slot's tables before entering its saved frame, as the entry address is mapped for EL0
// only there. The kernel's tables go back in once enter_task returns.
void run_from(uint64_t slot) {
    current_slot = slot;
    board_set_ttbr0(process_slots[slot].ttbr0);
    enter_task(saved_frame(slot));
    board_set_ttbr0(kernel_ttbr0);
    board_irq_unmask();  // an interrupt may have been the last switch point
}

void print_signed(int64_t v) {
    if (v < 0) console_write("-");
    // Negating as unsigned keeps the lowest int64_t defined: it prints as -9223372036854775808.
    print_u64(v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
}

void syscalls_selftest() {
    // Clears what an earlier test left, so only the slots made below are runnable.
    for (ProcessSlot& s : process_slots) s = ProcessSlot{};
    uint64_t user = load_user_program();
    uint64_t tables = process_tables(user);
    // Both tasks share the data page. The stacks start at offsets 3584 and 3328, growing down
    // towards the strings, which end at 2202; the first has 256 bytes before it meets the second.
    uint64_t stack = user + 2 * kFrameSize - 512;
    make_process(3, tables, user, stack);
    make_process(5, tables, user + static_cast<uint64_t>(user_task_b - user_blob_start), stack - 256);
    uint64_t t0 = ticks;
    run_from(3);
    // The tasks' results are read through the kernel's own mapping of the data page: 20 values
    // take its first 160 bytes, well short of the strings at 2048.
    const auto* results = reinterpret_cast<const int64_t*>(user + kFrameSize);
    for (int i = 0; i < 20; i++) {
        console_write("syscall ");
        print_u64(static_cast<uint64_t>(i));
        console_write(" = ");
        print_signed(results[i]);
        console_write("\n");
    }
    for (uint64_t slot : {3u, 5u}) {
        console_write("slot ");
        print_u64(slot);
        console_write(" state ");
        print_u64(process_slots[slot].state);
        console_write(" exit ");
        print_signed(process_slots[slot].exit_code);
        console_write("\n");
    }
    // Counts ticks over the whole run of both tasks, not around one call.
    console_write(ticks - t0 >= 3 ? "sleep waited\n" : "sleep too short\n");
}

void user_fault_selftest() {
    for (ProcessSlot& s : process_slots) s = ProcessSlot{};
    uint64_t user = load_user_program();
    make_process(0, process_tables(user), user + static_cast<uint64_t>(user_task_fault - user_blob_start),
                 user + 2 * kFrameSize);
    run_from(0);
}

void ticks_selftest() {
    console_write("ticks ");
    print_u64(ticks);
    console_write("\n");
}

void brk_selftest() {
    // The second line appears only if the exception handler resumes after the brk instruction.
    asm volatile("brk #0");
    console_write("after brk\n");
}

void fault_selftest() {
    // 1 TiB: no level-0 entry maps it.
    *reinterpret_cast<volatile uint64_t*>(0x10000000000ull) = 1;
}

}  // namespace

void register_kernel_selftests() {
    selftest_register("syscalls", syscalls_selftest);
    selftest_register("user_fault", user_fault_selftest);
    selftest_register("ticks", ticks_selftest);
    selftest_register("brk", brk_selftest);
    selftest_register("fault", fault_selftest);
}

}  // namespace kernel
