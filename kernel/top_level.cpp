#include "kernel/top_level.h"

#include <cstring>

#include "board/serial.h"
#include "kernel/console.h"
#include "kernel/kernel_init.h"
#include "kernel/selftest.h"
#include "kernel/serial_ring.h"

namespace {

void run_line(const char* line) {
    if (strncmp(line, "selftest ", 9) == 0) {
        const char* name = line + 9;
        if (!selftest_run(name)) console_write("selftest: no such test\n");
        console_write("selftest ");
        console_write(name);
        console_write(" done\n");
    }
}

}  // namespace

// Until the editor exists: say we are ready, echo serial input, and run the image's
// self-tests when a line asks for one.
void top_level() {
    kernel_ensure_init();
    console_write("veskos ready\n");
    char line[128];
    size_t len = 0;
    for (;;) {
        board_serial_poll();
        int c = serial_rx_pop();
        if (c < 0) continue;
        if (c == '\r' || c == '\n') {
            console_write("\n");
            line[len] = 0;
            run_line(line);
            len = 0;
            continue;
        }
        char ch = static_cast<char>(c);
        console_write(&ch, 1);
        if (len + 1 < sizeof line) line[len++] = ch;
    }
}
