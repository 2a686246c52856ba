#pragma once
#include <cstdint>

// Board seam: the processor's identity register (MIDR_EL1).
// rpi: read from the core; host: a Cortex-A53, so the host looks like a Pi 3.
uint64_t board_midr();
