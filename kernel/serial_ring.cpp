#include "kernel/serial_ring.h"

SerialRxRing serial_rx_ring{};

void serial_rx_push(uint8_t byte) { serial_rx_ring.push(byte); }

int serial_rx_pop() { return serial_rx_ring.pop(); }
