#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/memory.h"
#include "host/host_board.h"
#include "kernel/frames.h"
#include "kernel/page_tables.h"
#include "kernel/process.h"
#include "kernel/trap.h"

using namespace board;
using namespace kernel;

namespace {

struct Halted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

uint64_t* table() {
    auto* t = static_cast<uint64_t*>(aligned_alloc(4096, 4096));
    std::fill(t, t + 512, 0);
    return t;
}
uint64_t addr(const uint64_t* t) { return reinterpret_cast<uint64_t>(t); }

constexpr uint64_t kEl0 = 1u << 6;

TEST(BufferCheck, WalksEveryPageDownToItsDescriptor) {
    uint64_t *l0 = table(), *l1 = table(), *l2 = table(), *l3 = table();
    l0[0] = addr(l1) | 3;
    l1[1] = addr(l2) | 3;                          // 1 GiB: a table of 2 MiB entries
    l2[0] = 0x40000000 | kDescNormal | kEl0;         // an EL0 block
    l2[1] = addr(l3) | 3;                          // then 4 KiB pages
    l3[0] = 0x40200000 | kDescNormal | 2 | kEl0;
    l3[1] = 0x40201000 | kDescNormal | 2;            // kernel only
    l1[2] = 0x80000000 | kDescNormal | kEl0;         // a 1 GiB block: no table to follow
    l0[1] = 0x8000000000 | kDescNormal | kEl0;       // a block at level 0 is no table either

    struct Case { uint64_t address, length; bool ok; };
    const Case cases[] = {
        {0x40000000, 16, true},
        {0x401FFFF0, 0x1010, true},   // across the block into the EL0 page
        {0x40200FFC, 4, true},        // ends at the page's last byte
        {0x40200FFC, 5, false},       // one byte into a kernel page
        {0x40202000, 1, false},       // unmapped
        {0x80000000, 1, false},
        {0x8000000000, 1, false},
        {0xC0000000, 1, false},       // no level-1 entry
        {~0ull - 3, 8, false},        // wraps around
    };
    for (const Case& c : cases)
        EXPECT_EQ(user_buffer_ok(addr(l0), c.address, c.length), c.ok) << std::hex << c.address << "+" << c.length;
    for (uint64_t* t : {l0, l1, l2, l3}) free(t);
}

// Slots with kernel stacks of their own; the saved frames sit at their tops.
class ProcessTest : public ::testing::Test {
protected:
    std::vector<std::vector<uint8_t>> stacks;
    void SetUp() override {
        for (ProcessSlot& s : process_slots) s = ProcessSlot{};
        current_slot = 0;
        ticks = 100;
        stacks.assign(kProcessSlots, std::vector<uint8_t>(1024));
        for (int i = 0; i < kProcessSlots; i++)
            process_slots[i].kstack_top = reinterpret_cast<uint64_t>(stacks[i].data() + stacks[i].size());
    }
    void TearDown() override { ticks = 0; }
    // Slot `slot` makes system call nr with these arguments; gives the frame that resumes.
    TrapFrame* call(uint64_t slot, uint64_t nr, uint64_t a0 = 0, uint64_t a1 = 0, uint64_t a2 = 0) {
        current_slot = slot;
        process_slots[slot].state = kSlotRunnable;
        TrapFrame* f = saved_frame(slot);
        f->x[8] = nr, f->x[0] = a0, f->x[1] = a1, f->x[2] = a2;
        return syscall_run(f);
    }
    int64_t result(uint64_t slot) { return static_cast<int64_t>(saved_frame(slot)->x[0]); }
};

TEST_F(ProcessTest, ArgumentErrorsAndSimpleCalls) {
    struct Case { uint64_t nr, a0, a1, a2; int64_t want; };
    const Case cases[] = {
        {1, 3, 0x1000, 1, kEBADF},      // descriptor must be 1 or 2
        {1, 1, 0x1000, 4097, kEFAULT},  // too long
        {1, 2, 0xDEAD, 0, 0},           // nothing to write: the buffer is not checked
        {8, 0x1000, 0, 0, kEINVAL},
        {8, 0x1000, 256, 0, kEINVAL},
        {9, 8, 0, 0, kEINVAL},
        {9, 6, 0, 0, kEINVAL},          // a free slot
        {10, 0, 0, 0, 0}, {13, 0, 0, 0, 0},
        {11, 0, 0, 0, 2},               // getpid
        {2, 0, 0, 0, kENOSYS}, {7, 0, 0, 0, kENOSYS}, {14, 0, 0, 0, kENOSYS}, {99, 0, 0, 0, kENOSYS},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call(2, c.nr, c.a0, c.a1, c.a2), saved_frame(2)) << c.nr;  // the only runnable slot goes on
        EXPECT_EQ(result(2), c.want) << c.nr << " " << c.a0;
    }
}

TEST_F(ProcessTest, SleepWaitAndExit) {
    EXPECT_EQ(call(1, 12, 0), saved_frame(1));  // sleep(0) wakes at the same switch point
    call(1, 12, 15);
    EXPECT_EQ(process_slots[1].state, kSlotSleeping);
    EXPECT_EQ(process_slots[1].wait_arg, 102u);  // 15 ms is 2 ticks
    call(1, 12, ~0ull);
    EXPECT_EQ(process_slots[1].wait_arg, 100 + ~0ull / 10 + 1);  // a huge sleep does not wrap around to now

    process_slots[4].state = kSlotExited;
    process_slots[4].exit_code = -1;
    call(3, 9, 4);
    EXPECT_EQ(result(3), -1);  // sign-extended at once

    process_slots[5].state = kSlotRunnable;
    EXPECT_EQ(call(3, 9, 5), saved_frame(5));  // slot 3 waits, slot 5 runs
    EXPECT_EQ(process_slots[3].state, kSlotWaiting);
    EXPECT_EQ(call(5, 0, 0xFFFFFFFF00000007ull), saved_frame(3));  // exit(7) wakes the waiter
    EXPECT_EQ(process_slots[5].exit_code, 7);
    EXPECT_EQ(result(3), 7);
    EXPECT_EQ(current_slot, 3u);

    call(6, 9, 6);  // waiting for itself never wakes
    process_slots[3].state = kSlotExited;
    wake_sleepers();
    EXPECT_EQ(process_slots[6].state, kSlotWaiting);
    current_slot = 6;
    EXPECT_EQ(schedule_next(saved_frame(6), false), nullptr);  // nothing runnable: back to the kernel
}

TEST_F(ProcessTest, RoundRobinAndInterrupts) {
    process_slots[2].state = kSlotRunnable;
    EXPECT_EQ(call(5, 10), saved_frame(2));  // from 5: 6, 7, 0, 1, 2
    EXPECT_EQ(current_slot, 2u);
    process_slots[2].state = kSlotFree;
    EXPECT_EQ(call(5, 10), saved_frame(5));

    // An interrupt taken on another stack: the frame is copied to the slot before switching.
    process_slots[1].state = kSlotRunnable;
    TrapFrame elsewhere{};
    elsewhere.elr = 0x1234;
    current_slot = 5;
    EXPECT_EQ(trap_dispatch(&elsewhere, kTrapProcessIrq, 0, 0), saved_frame(1));
    EXPECT_EQ(saved_frame(5)->elr, 0x1234u);
}

class TrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_console_echo(false);
        host_console_take();
        host_set_halt_handler([] { throw Halted(host_console_take()); });
    }
    void TearDown() override {
        host_set_halt_handler(nullptr);
        host_console_echo(true);
    }
};

TEST_F(TrapTest, BreakpointIsReportedAndSkipped) {
    TrapFrame f{};
    f.elr = 0x80000;
    EXPECT_EQ(trap_dispatch(&f, kTrapKernelSync, 0x3Cull << 26, 0), &f);
    EXPECT_EQ(f.elr, 0x80004u);
    EXPECT_EQ(host_console_take(), "\n!!! Breakpoint (brk)\n  elr=0x0000000000080000\n");
}

TEST_F(TrapTest, FatalReports) {
    struct Case { uint64_t kind, esr; const char* label; };
    const Case cases[] = {
        {kTrapKernelSync, 0x96000044, "Synchronous Exception"},
        {kTrapProcessSync, 0x02000000, "Process Exception"},
        {kTrapUnhandled, 0, "Unhandled Exception"},
        {9, 0, "Unhandled Exception"},
    };
    for (const Case& c : cases) {
        TrapFrame f{};
        f.elr = 0xA0, f.spsr = 0x3C5, f.sp_el0 = 0x10, f.x[30] = 0x88;
        try {
            trap_dispatch(&f, c.kind, c.esr, 0x10000000000ull);
            FAIL() << "returned";
        } catch (const Halted& h) {
            char esr[20];
            snprintf(esr, sizeof esr, "%016llx", static_cast<unsigned long long>(c.esr));
            EXPECT_EQ(std::string(h.what()), std::string("\n!!! CPU EXCEPTION: ") + c.label + "\n  esr_el1=0x" + esr +
                                                 "\n  far_el1=0x0000010000000000\n  elr_el1=0x00000000000000a0"
                                                 "\n  spsr_el1=0x00000000000003c5\n  sp_el0=0x0000000000000010"
                                                 "\n  x30(lr)=0x0000000000000088\n!!! kernel halted\n");
        }
    }
}

class PageTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        uint64_t start, size;
        ASSERT_TRUE(board_memory_range(start, size));
        frames_reset();
        frame_free_range(start, start + 64 * kFrameSize);
    }
    void TearDown() override { frames_reset(); }
};

TEST_F(PageTableTest, IdentityMapAttributes) {
    MemoryLayout m{0x3B400000, 0x3A000000, 0x3C000000, 0x3C600000};
    uint64_t l0 = page_tables_build(m);
    struct Case { uint64_t va, desc; };
    const Case cases[] = {
        {0x0, kDescNormal},
        {0x3B200000, 0x3B200000 | kDescNormal},
        {0x3A000000, 0x3A000000 | kDescNonCacheable},  // the DMA window
        {0x3A200000, 0x3A200000 | kDescNormal},
        {0x3B400000, 0x3B400000 | kDescDevice},
        {0x3C400000, 0x3C400000 | kDescNonCacheable},  // the framebuffer
        {0x3F000000, 0x3F000000 | kDescDevice},        // the Pi 3's peripherals
        {0x40000000, 0x40000000 | kDescDevice},        // a 1 GiB block
        {0x107C000000, 0x1040000000 | kDescDevice},
    };
    for (const Case& c : cases) EXPECT_EQ(page_tables_lookup(l0, c.va), c.desc) << std::hex << c.va;
    EXPECT_EQ(page_tables_lookup(l0, 0x8000000000ull), 0u);  // past the first 512 GiB

    // RAM above 4 GiB is mapped normal.
    m = MemoryLayout{0x200000000ull, 0, 0, 0};
    l0 = page_tables_build(m);
    EXPECT_EQ(page_tables_lookup(l0, 0x1FFE00000ull), 0x1FFE00000ull | kDescNormal);
    EXPECT_EQ(page_tables_lookup(l0, 0x200000000ull), 0x200000000ull | kDescDevice);
}

TEST_F(PageTableTest, NoFrameForATablePanics) {
    frames_reset();
    host_console_echo(false);
    host_set_halt_handler([] { throw Halted(host_console_take()); });
    EXPECT_THROW(
        {
            try {
                page_tables_build(MemoryLayout{});
            } catch (const Halted& h) {
                EXPECT_EQ(std::string(h.what()), "KERNEL PANIC: out of memory (page table allocation failed)\n");
                throw;
            }
        },
        Halted);
    host_set_halt_handler(nullptr);
    host_console_echo(true);
}

}  // namespace
