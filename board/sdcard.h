#pragma once
#include <cstdint>

namespace board {

// Board seam: the SD card, as 512-byte sectors.
// rpi: the board's SDHCI host in SD mode by programmed I/O; host: a disk-image file
// (see host/host_board.h to choose it).

// 2 until a card has been initialised, then 0 for byte addressing (SDSC) or 1 for
// block addressing (SDHC/SDXC). 2 therefore also means that no card is ready.
extern uint8_t sd_addressing;
// The card's size in 512-byte sectors (0 when the card gave no size).
extern uint32_t sd_sectors;
// Register base of the initialised controller (0 on the host).
extern uint64_t sd_host;

// True when the card is ready; at once when it was already initialised. Prints its
// progress and any failure on the console.
bool sd_init();

// Every call answers true on success, false on failure.

// Reads or writes one sector. One attempt: callers retry.
bool sd_rw_block(uint32_t sector, uint8_t buffer[512], bool write);

// Reads `count` (1 to 8) consecutive sectors in one command into 512 * count bytes (on
// failure the buffer's contents are undefined). One attempt.
constexpr uint32_t kSdMaxRun = 8;
bool sd_read_blocks(uint32_t sector, uint32_t count, uint8_t* buffer);

}  // namespace board
