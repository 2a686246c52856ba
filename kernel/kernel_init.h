#pragma once
#include <cstdint>

namespace kernel {

// True from the moment kernel initialisation starts, so that what it calls does not
// start it again.
extern bool kinit_done;
// Generic-timer ticks per second (never 0 after kernel_init) and the counter at start-up.
extern uint64_t counter_freq;
extern uint64_t boot_count;

// The one-time bring-up. The image's kernel entry runs it between the static
// constructors and the image's start; on the host a tool or test runs it at its start,
// and the runtime-table entries and the value allocator run it for callers that did
// not. Idempotent.
void kernel_init();

// Calls kernel_init unless it has started already.
inline void kernel_ensure_init() {
    if (!kinit_done) kernel_init();
}

}  // namespace kernel
