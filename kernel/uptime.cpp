#include "kernel/uptime.h"

#include "board/timer.h"
#include "kernel/kernel_init.h"

using namespace board;

namespace kernel {

// Whole microseconds of ticks × 1,000,000 ÷ frequency, split into whole seconds and a
// remainder so the product never passes 64 bits (the plain product does after
// 2^64 / 10^6 ticks: about 3.4 days at 62.5 MHz). Exact for every count.
uint64_t uptime_us() {
    if (counter_freq == 0) return 0;  // the kernel has not started: no boot count yet
    uint64_t now = board_counter();
    if (now < boot_count) return 0;  // only a test's pinned clock runs behind the boot
    uint64_t ticks = now - boot_count;
    uint64_t seconds = ticks / counter_freq;
    uint64_t rest = ticks % counter_freq;
    return seconds * 1000000 + rest * 1000000 / counter_freq;
}

uint64_t uptime_ms() { return uptime_us() / 1000; }

}  // namespace kernel
