#pragma once
#include <cstdint>

// PL011 register offsets and flag bits.
constexpr uint64_t kUartDr = 0x00;
constexpr uint64_t kUartFr = 0x18;
constexpr uint64_t kUartCr = 0x30;
constexpr uint64_t kUartImsc = 0x38;
constexpr uint64_t kUartIcr = 0x44;
constexpr uint32_t kUartRxEmpty = 1u << 4;
constexpr uint32_t kUartTxFull = 1u << 5;

// The console UART's base for the detected board.
uint64_t pl011_base();
// Moves every byte waiting in the receive FIFO into the serial receive ring.
void pl011_drain_rx();
