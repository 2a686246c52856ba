#pragma once
#include <cstdint>

namespace board {

// Board seam: the hardware random source.
// rpi: the SoC's generator (RNG on the Pi 3, RNG200 on the Pi 4 and 5);
// host: the OS random source, or a seeded generator for tests (host/host_board.h).
// False when no word came within the generator's polling limit.
bool board_random32(uint32_t& word);

}  // namespace board
