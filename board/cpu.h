#pragma once
#include <cstdint>

namespace board {

// Board seam: the processor's identity register (MIDR_EL1).
// rpi: read from the core; host: a Cortex-A53, so the host looks like a Pi 3.
uint64_t board_midr();

// One pause of a polling loop. rpi: the processor's `yield` hint; host: the hook of
// host_set_yield_hook (tests advance a virtual clock and play a peer there), else a
// few microseconds of sleep so that waiting on a TAP device does not spin a core.
void board_yield();

}  // namespace board
