#include "kernel/top_level.h"

#include "board/serial.h"
#include "kernel/console.h"
#include "kernel/kernel_init.h"
#include "kernel/serial_ring.h"

// Until the editor exists: say we are ready and echo what arrives on the serial port.
void top_level() {
    kernel_ensure_init();
    console_write("veskos ready\n");
    for (;;) {
        board_serial_poll();
        int c = serial_rx_pop();
        if (c < 0) continue;
        char ch = static_cast<char>(c == '\r' ? '\n' : c);
        console_write(&ch, 1);
    }
}
