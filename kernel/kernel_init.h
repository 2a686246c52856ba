#pragma once
#include <cstdint>

// Bit 0 set once kernel initialisation has started.
extern uint8_t kinit_done;

// The one-time, lazy bring-up; runtime entry points that allocate call it while
// kinit_done is clear. Idempotent.
void kernel_init();

// Calls kernel_init unless it already ran.
inline void kernel_ensure_init() {
    if (!(kinit_done & 1)) kernel_init();
}
