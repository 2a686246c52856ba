#pragma once
#include <cstddef>
#include <cstdint>

namespace board {

// Board seam: the wired network port, one whole Ethernet frame at a time (destination,
// source, type, payload; no frame check sequence).
// rpi: the Pi 5's GEM MAC in the RP1 (refused on boards without one);
// host: a TAP device named by VESK_TAP, or an in-process queue pair for tests
// (host/host_board.h).

constexpr size_t kNicFrameMax = 1536;

// Brings the port up once; false when it cannot run. Prints its own progress.
bool board_nic_start();
// Hands one frame of at most kNicFrameMax bytes over; false when it could not be queued.
bool board_nic_send(const uint8_t* frame, size_t length);
// The next received frame into buffer (kNicFrameMax bytes): its length, or -1 when none
// is waiting. Never blocks.
int board_nic_receive(uint8_t* buffer);
// The port's hardware address in wire order.
void board_nic_mac(uint8_t mac[6]);
// Whether the link is up now.
bool board_nic_link();
// Prints the port's registers and then its link line (the console's `net`).
void board_nic_dump();

}  // namespace board
