#pragma once
#include <cstdint>

namespace drivers {

// PL011 register offsets and flag bits.
constexpr uint64_t kUartDr = 0x00;
constexpr uint64_t kUartFr = 0x18;
constexpr uint64_t kUartLcrH = 0x2C;
constexpr uint64_t kUartCr = 0x30;
constexpr uint64_t kUartImsc = 0x38;
constexpr uint64_t kUartIcr = 0x44;
constexpr uint32_t kUartBusy = 1u << 3;
constexpr uint32_t kUartRxEmpty = 1u << 4;
constexpr uint32_t kUartTxFull = 1u << 5;
constexpr uint32_t kUartRxInterrupts = 0x50;  // receive and receive timeout
constexpr uint32_t kUartFifoEnable = 1u << 4;  // in kUartLcrH

// The console UART's base for the detected board.
uint64_t pl011_base();
// Hands the bytes waiting in the receive FIFO to serial_rx_arrived. Outside a console
// run a full ring leaves the rest in the port (false), so a paste waits for its reader;
// during a run, until Ctrl-C comes, the FIFO is always emptied, so a Ctrl-C never waits
// behind typed-ahead bytes, and those the ring has no room for are dropped and counted
// (key_break_awaited).
bool pl011_drain_rx();
// The receive interrupts on or off (off while the ring is full outside a run, so that
// the waiting bytes do not raise the interrupt over and over).
void pl011_rx_interrupts(bool on);

}  // namespace drivers
