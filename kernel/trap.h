#pragma once
#include <cstddef>
#include <cstdint>

namespace kernel {

// The registers an exception saved, on the stack that was current when it came.
struct TrapFrame {
    uint64_t x[31];
    uint64_t sp_el0;
    uint64_t elr;
    uint64_t spsr;
};
static_assert(sizeof(TrapFrame) == 272);

// Entry kinds of the vector table.
enum TrapKind : uint64_t {
    kTrapKernelSync = 0,
    kTrapKernelIrq = 1,
    kTrapUnhandled = 2,
    kTrapProcessSync = 3,
    kTrapProcessIrq = 4,
};

// Timer interrupts since start-up: one per 10 ms where the tick runs.
extern volatile uint64_t ticks;

// Decides what an exception does and which frame resumes; nullptr means that no
// process is runnable and control goes back to enter_task's caller.
TrapFrame* trap_dispatch(TrapFrame* frame, uint64_t kind, uint64_t esr, uint64_t far);

// Prints the register report and halts.
[[noreturn]] void fatal_exception(const char* label, size_t len, const TrapFrame* frame, uint64_t esr,
                                  uint64_t far);

}  // namespace kernel
