#pragma once
#include <cstdint>

namespace kernel {

// Whole microseconds since boot on the generic timer, without overflow at any uptime;
// 0 before kernel initialisation. Every network and USB time limit is measured with it.
uint64_t uptime_us();
// Whole milliseconds since boot (the clock of sleep, os_uptime and the console).
uint64_t uptime_ms();

}  // namespace kernel
