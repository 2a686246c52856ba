#include "kernel/serial_ring.h"

#include "kernel/key_input.h"

namespace kernel {

SerialRxRing serial_rx_ring{};

namespace {
// Written by the receive interrupt, taken by the main flow: exchanged as one step.
uint64_t dropped = 0;
}  // namespace

void serial_rx_arrived(uint8_t byte) {
    if (key_break_catch(byte)) return;
    if (!serial_rx_ring.push(byte)) __atomic_add_fetch(&dropped, 1, __ATOMIC_RELAXED);
}

uint64_t serial_rx_dropped_take() { return __atomic_exchange_n(&dropped, 0, __ATOMIC_RELAXED); }

bool serial_rx_push(uint8_t byte) { return serial_rx_ring.push(byte); }

size_t serial_rx_room() { return serial_rx_ring.room(); }

bool serial_rx_empty() { return serial_rx_ring.room() == sizeof serial_rx_ring.buf - 1; }

int serial_rx_pop() { return serial_rx_ring.pop(); }

}  // namespace kernel
