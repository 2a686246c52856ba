#pragma once
#include <cstdint>

#include "base/ring.h"

// Bytes received on the serial port: filled by the receive interrupt (Pi 3, 4) or by
// board_serial_poll (Pi 5, host); read by the console and by present.
using SerialRxRing = ByteRing<256>;

extern SerialRxRing serial_rx_ring;

// Adds a byte; drops it when the ring is full.
void serial_rx_push(uint8_t byte);
// The next byte, or -1 when the ring is empty.
int serial_rx_pop();
