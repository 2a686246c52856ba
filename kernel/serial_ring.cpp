#include "kernel/serial_ring.h"

namespace kernel {

SerialRxRing serial_rx_ring{};

bool serial_rx_push(uint8_t byte) { return serial_rx_ring.push(byte); }

size_t serial_rx_room() { return serial_rx_ring.room(); }

int serial_rx_pop() { return serial_rx_ring.pop(); }

}  // namespace kernel
