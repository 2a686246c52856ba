#include "kernel/serial_ring.h"

SerialRxRing serial_rx_ring{};

void serial_rx_push(uint8_t byte) {
    uint8_t next = static_cast<uint8_t>(serial_rx_ring.wr + 1);
    if (next == serial_rx_ring.rd) return;
    serial_rx_ring.buf[serial_rx_ring.wr] = byte;
    serial_rx_ring.wr = next;
}

int serial_rx_pop() {
    if (serial_rx_ring.rd == serial_rx_ring.wr) return -1;
    uint8_t b = serial_rx_ring.buf[serial_rx_ring.rd];
    serial_rx_ring.rd = static_cast<uint8_t>(serial_rx_ring.rd + 1);
    return b;
}
