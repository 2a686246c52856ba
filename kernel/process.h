#pragma once
#include <cstdint>

#include "kernel/trap.h"

namespace kernel {

// The fixed table of processes that run at EL0, and the system calls they make.
enum ProcessState : uint32_t {
    kSlotFree = 0,
    kSlotRunnable = 1,
    kSlotSleeping = 2,
    kSlotWaiting = 3,
    kSlotExited = 4,
};

struct ProcessSlot {
    uint32_t state;
    int32_t exit_code;
    uint64_t wait_arg;    // sleeping: the wake tick; waiting: the awaited slot
    uint64_t ttbr0;       // its translation tables (level 0)
    uint64_t kstack_top;  // its saved TrapFrame is the 272 bytes below
};
constexpr int kProcessSlots = 8;
extern ProcessSlot process_slots[kProcessSlots];
extern uint64_t current_slot;

// Negated Linux error numbers, as system call results.
constexpr int64_t kEBADF = -9;
constexpr int64_t kEFAULT = -14;
constexpr int64_t kEINVAL = -22;
constexpr int64_t kENOSYS = -38;

// Where a slot's registers are kept while it does not run.
TrapFrame* saved_frame(uint64_t slot);

// Runs the system call in the frame (number in x8, result into x0), then picks the
// next process. nullptr: nothing is runnable.
TrapFrame* syscall_run(TrapFrame* frame);
// Makes sleepers whose time came and waiters whose slot exited runnable.
void wake_sleepers();
// Round-robin choice after the current slot; from_irq: the interrupted frame is copied
// to its slot's place before another slot runs. nullptr: nothing is runnable.
TrapFrame* schedule_next(TrapFrame* interrupted, bool from_irq);
// Whether every page of [address, address + length) is mapped with EL0 access in the
// tables at ttbr0.
bool user_buffer_ok(uint64_t ttbr0, uint64_t address, uint64_t length);

// The kernel stack pointer saved by enter_task.
extern "C" uint64_t kernel_sp_save;
// Runs processes from `frame` until none is runnable (image only).
extern "C" void enter_task(TrapFrame* frame);
extern "C" [[noreturn]] void return_to_kernel();

}  // namespace kernel
