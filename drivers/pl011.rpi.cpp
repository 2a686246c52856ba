// The PL011 UART0: set up by us at 115,200 baud (48 MHz clock) on the Pi 3 and 4;
// on the Pi 5 and the test board the firmware's settings are kept and only the FIFO
// and the enables are set.
#include "board/irq.h"
#include "board/serial.h"
#include "drivers/mmio.h"
#include "drivers/pl011.h"
#include "kernel/board.h"
#include "kernel/key_input.h"
#include "kernel/serial_ring.h"

using namespace board;
using namespace kernel;
using namespace drivers;

namespace {
void delay(int n) {
    for (int i = 0; i < n; i++) asm volatile("nop");
}
}  // namespace

uint64_t drivers::pl011_base() {
    if (board_kind == kBoardVersalVirt) return kVersalUart;
    return board_kind == kBoardPi5 ? 0x107D001000ull : peri_base + 0x201000;
}

void board::board_serial_init() {
    uint64_t u = pl011_base();
    if (!board_has_interrupts()) {
        uint32_t cr = mmio_read(u + kUartCr);
        uint32_t lcr = mmio_read(u + kUartLcrH);
        // Polled, the port must keep what is typed between two polls: its FIFO does,
        // a lone holding register keeps one byte. The line settings change only with
        // the port off, after the byte in flight has gone.
        if (!(lcr & kUartFifoEnable)) {
            for (uint32_t i = 0; i < 2000000 && (mmio_read(u + kUartFr) & kUartBusy); i++) asm volatile("isb");
            mmio_write(u + kUartCr, 0);
            mmio_write(u + kUartLcrH, lcr | kUartFifoEnable);
        }
        mmio_write(u + kUartCr, cr | 0x301);
        return;
    }
    mmio_write(u + kUartCr, 0);
    uint32_t sel = mmio_read(peri_base + 0x200004);
    mmio_write(peri_base + 0x200004, (sel & ~0x3F000u) | 0x24000u);  // GPIO 14, 15 ALT0
    mmio_write(peri_base + 0x200094, 0);
    delay(150);
    mmio_write(peri_base + 0x200098, 0xC000);
    delay(150);
    mmio_write(peri_base + 0x200098, 0);
    mmio_write(u + kUartIcr, 0x7FF);
    mmio_write(u + 0x24, 26);
    mmio_write(u + 0x28, 3);
    mmio_write(u + kUartLcrH, 0x70);
    mmio_write(u + kUartImsc, kUartRxInterrupts);
    mmio_write(u + kUartCr, 0x301);
}

void board::board_serial_put(uint8_t byte) {
    uint64_t u = pl011_base();
    for (uint32_t i = 0; i < 2000001; i++) {
        if (!(mmio_read(u + kUartFr) & kUartTxFull)) {
            mmio_write(u + kUartDr, byte);
            return;
        }
        asm volatile("isb");
    }
}

bool drivers::pl011_drain_rx() {
    uint64_t u = pl011_base();
    while (!(mmio_read(u + kUartFr) & kUartRxEmpty)) {
        if (serial_rx_room() == 0 && !key_break_awaited()) return false;
        serial_rx_arrived(static_cast<uint8_t>(mmio_read(u + kUartDr)));
    }
    return true;
}

void drivers::pl011_rx_interrupts(bool on) {
    mmio_write(pl011_base() + kUartImsc, on ? kUartRxInterrupts : 0);
}

void board::board_serial_poll() {
    // The receive interrupt pushes into the same ring: a push of ours cut by it would
    // lose or repeat bytes, so interrupts stay masked while we drain.
    uint64_t irq = board_irq_mask();
    bool drained = pl011_drain_rx();
    // The interrupt went off when the ring filled; the reader has made room since.
    if (board_has_interrupts() && drained) pl011_rx_interrupts(true);
    board_irq_restore(irq);
}

