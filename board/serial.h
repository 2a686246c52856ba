#pragma once
#include <cstdint>

namespace board {

// Board seam: the serial console.
// rpi: the PL011 (set up per board kind); host: stdout and stdin.

// Sets the port up for the detected board. Called once by kernel_init.
void board_serial_init();
// Sends one byte; waits a bounded time and drops the byte when the transmitter stays full.
void board_serial_put(uint8_t byte);
// Moves bytes that arrived into the serial receive ring where the board has no
// receive interrupt (Pi 5, host). Cheap when nothing arrived.
void board_serial_poll();

}  // namespace board
