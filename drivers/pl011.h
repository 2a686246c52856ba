#pragma once
#include <cstdint>

namespace drivers {

// PL011 register offsets and flag bits.
constexpr uint64_t kUartDr = 0x00;
constexpr uint64_t kUartFr = 0x18;
constexpr uint64_t kUartCr = 0x30;
constexpr uint64_t kUartImsc = 0x38;
constexpr uint64_t kUartIcr = 0x44;
constexpr uint32_t kUartRxEmpty = 1u << 4;
constexpr uint32_t kUartTxFull = 1u << 5;
constexpr uint32_t kUartRxInterrupts = 0x50;  // receive and receive timeout

// The console UART's base for the detected board.
uint64_t pl011_base();
// Hands every byte waiting in the receive FIFO to serial_rx_arrived: the FIFO is always
// emptied, so a Ctrl-C never waits behind bytes the ring has no room for.
void pl011_drain_rx();

}  // namespace drivers
