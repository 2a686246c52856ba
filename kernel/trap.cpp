#include "kernel/trap.h"

#include <cstring>

#include "board/halt.h"
#include "board/irq.h"
#include "kernel/board.h"
#include "kernel/console.h"
#include "kernel/print.h"
#include "kernel/process.h"

using namespace board;

namespace kernel {

volatile uint64_t ticks = 0;

namespace {
constexpr uint64_t kClassSvc = 0x15;
constexpr uint64_t kClassBrk = 0x3C;

uint64_t exception_class(uint64_t esr) { return (esr >> 26) & 0x3F; }

[[noreturn]] void fatal(const char* label, const TrapFrame* frame, uint64_t esr, uint64_t far) {
    fatal_exception(label, strlen(label), frame, esr, far);
}
}  // namespace

void fatal_exception(const char* label, size_t len, const TrapFrame* frame, uint64_t esr, uint64_t far) {
    console_write("\n!!! CPU EXCEPTION: ");
    console_write(label, len);
    console_write("\n");
    print_hex64("  esr_el1=", esr);
    print_hex64("  far_el1=", far);
    print_hex64("  elr_el1=", frame->elr);
    print_hex64("  spsr_el1=", frame->spsr);
    print_hex64("  sp_el0=", frame->sp_el0);
    print_hex64("  x30(lr)=", frame->x[30]);
    console_write("!!! kernel halted\n");
    board_halt();
}

TrapFrame* trap_dispatch(TrapFrame* frame, uint64_t kind, uint64_t esr, uint64_t far) {
    bool has_irqs = board_has_interrupts();
    switch (kind) {
        case kTrapKernelSync:
            if (exception_class(esr) == kClassBrk) {
                console_write("\n!!! Breakpoint (brk)\n");
                print_hex64("  elr=", frame->elr);
                frame->elr += 4;  // go on after the breakpoint
                return frame;
            }
            fatal("Synchronous Exception", frame, esr, far);
        case kTrapKernelIrq:
            if (has_irqs) board_irq_service();
            return frame;
        case kTrapProcessSync:
            if (exception_class(esr) == kClassSvc) return syscall_run(frame);
            fatal("Process Exception", frame, esr, far);
        case kTrapProcessIrq:
            if (has_irqs) board_irq_service();
            wake_sleepers();
            return schedule_next(frame, true);
        default: fatal("Unhandled Exception", frame, esr, far);
    }
}

}  // namespace kernel
