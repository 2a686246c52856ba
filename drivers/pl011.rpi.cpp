// The PL011 UART0 (Pi 3/4 at peri_base + 0x201000): 115,200 baud from the 48 MHz clock.
#include "board/serial.h"
#include "drivers/mmio.h"
#include "kernel/serial_ring.h"

uint64_t peri_base = 0x3F000000;

namespace {
uint64_t uart() { return peri_base + 0x201000; }
void delay(int n) {
    for (int i = 0; i < n; i++) asm volatile("nop");
}
}  // namespace

void board_serial_init() {
    uint64_t u = uart();
    mmio_write(u + 0x30, 0);
    uint32_t sel = mmio_read(peri_base + 0x200004);
    mmio_write(peri_base + 0x200004, (sel & ~0x3F000u) | 0x24000u);  // GPIO 14, 15 ALT0
    mmio_write(peri_base + 0x200094, 0);
    delay(150);
    mmio_write(peri_base + 0x200098, 0xC000);
    delay(150);
    mmio_write(peri_base + 0x200098, 0);
    mmio_write(u + 0x44, 0x7FF);
    mmio_write(u + 0x24, 26);
    mmio_write(u + 0x28, 3);
    mmio_write(u + 0x2C, 0x70);
    mmio_write(u + 0x38, 0x50);
    mmio_write(u + 0x30, 0x301);
}

void board_serial_put(uint8_t byte) {
    for (int i = 0; i < 100000; i++) {
        if (!(mmio_read(uart() + 0x18) & (1u << 5))) {
            mmio_write(uart(), byte);
            return;
        }
    }
}

void board_serial_poll() {
    // Without the receive interrupt wired up, read the FIFO directly.
    while (!(mmio_read(uart() + 0x18) & (1u << 4))) serial_rx_push(static_cast<uint8_t>(mmio_read(uart())));
}
