#pragma once
#include <cstdint>

namespace board {

// Board seam: the generic timer's physical counter and its frequency
// (rpi: CNTPCT_EL0 / CNTFRQ_EL0; host: the monotonic clock at 62.5 MHz).
uint64_t board_counter();
// Ticks per second as the hardware reports them; 0 when it reports nothing.
uint64_t board_counter_freq();

}  // namespace board

namespace board {

// Polls the counter for at least `us` microseconds with the processor's pause hint
// between reads: for waits shorter than a timer tick, where sleeping is too coarse.
void board_spin_us(uint64_t us);

}  // namespace board
