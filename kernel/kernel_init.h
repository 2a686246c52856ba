#pragma once
#include <cstdint>

namespace kernel {

// Bit 0 set once kernel initialisation has started.
extern bool kinit_done;
// Generic-timer ticks per second (never 0 after kernel_init) and the counter at start-up.
extern uint64_t counter_freq;
extern uint64_t boot_count;

// The one-time, lazy bring-up, started only by the runtime-table entries and the value
// allocator (and by the host tools' own start-up). Idempotent.
void kernel_init();

// Calls kernel_init unless it already ran.
inline void kernel_ensure_init() {
    if (!kinit_done) kernel_init();
}

}  // namespace kernel
