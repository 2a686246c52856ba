#include "kernel/process.h"
#include "kernel/trap.h"

namespace kernel {

// Called by every vector stub; gives the frame the stub resumes.
extern "C" TrapFrame* trap_handler(TrapFrame* frame, uint64_t kind) {
    uint64_t esr, far;
    asm volatile("mrs %0, esr_el1" : "=r"(esr));
    asm volatile("mrs %0, far_el1" : "=r"(far));
    TrapFrame* next = trap_dispatch(frame, kind, esr, far);
    if (!next) return_to_kernel();
    return next;
}

}  // namespace kernel
