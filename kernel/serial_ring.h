#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ring.h"

namespace kernel {

// Bytes received on the serial port: filled by the receive interrupt (Pi 3, 4) or by
// board_serial_poll (Pi 5, host); read by the console and by present. It holds a
// pasted screenful; when it is full the fillers leave further bytes in the port (whose
// own buffer and the line hold them back) instead of dropping them.
using SerialRxRing = base::ByteRing<4096>;

extern SerialRxRing serial_rx_ring;

// Adds a byte; false (not added) when the ring is full.
bool serial_rx_push(uint8_t byte);
// Bytes that fit before the ring is full.
size_t serial_rx_room();
// The next byte, or -1 when the ring is empty.
int serial_rx_pop();

}  // namespace kernel
