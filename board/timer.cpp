/*
 * Busy-waits for short delays by polling the hardware counter.
 */
#include "board/timer.h"

namespace board {

namespace {
void pause_hint() {
#if defined(__aarch64__)
    asm volatile("yield");
#elif defined(__x86_64__)
    __builtin_ia32_pause();
#endif
}
}  // namespace

void board_spin_us(uint64_t us) {
    // At 62.5 MHz, 10 us gives 625 ticks.
    uint64_t ticks = board_counter_freq() * us / 1000000;
    uint64_t start = board_counter();
    while (board_counter() - start < ticks) pause_hint();
}

}  // namespace board
