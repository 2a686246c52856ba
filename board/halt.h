#pragma once

namespace board {

// Board seam: stops for good. rpi: waits for interrupts forever.
// host: ends the process (tests may intercept it, see host/host_board.h).
[[noreturn]] void board_halt();

}  // namespace board
