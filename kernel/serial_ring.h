#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ring.h"

namespace kernel {

// Bytes received on the serial port: filled by the receive interrupt (Pi 3, 4) or by
// board_serial_poll (Pi 5, host); read by the console and by present. It holds a
// pasted screenful.
using SerialRxRing = base::ByteRing<4096>;

extern SerialRxRing serial_rx_ring;

// A byte that came off the line, as the fillers hand it over. Ctrl-C during a console
// run is taken out here (key_break_catch), as a terminal's line discipline does, so it
// ends the run whatever the ring holds; any other byte goes into the ring, or, when the
// ring is full, is dropped and counted. Only a run's fillers hand over bytes past a full
// ring (so Ctrl-C gets past typed-ahead bytes) until the Ctrl-C has come; otherwise the
// port holds them back until the reader makes room, so a paste arrives whole.
void serial_rx_arrived(uint8_t byte);
// Bytes dropped for want of room since the last call, and the count cleared.
uint64_t serial_rx_dropped_take();
// Adds a byte; false (not added) when the ring is full.
bool serial_rx_push(uint8_t byte);
// Bytes that fit before the ring is full.
size_t serial_rx_room();
bool serial_rx_empty();
// The next byte, or -1 when the ring is empty.
int serial_rx_pop();

}  // namespace kernel
