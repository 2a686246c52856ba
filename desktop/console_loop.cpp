#include "desktop/console_loop.h"

#include <string>
#include <string_view>

#include "base/theme.h"
#include "board/framebuffer.h"
#include "board/irq.h"
#include "board/serial.h"
#include "desktop/device_calls.h"
#include "desktop/setup_form.h"
#include "desktop/shell.h"
#include "kernel/console.h"
#include "kernel/fb_draw.h"
#include "kernel/fbcon.h"
#include "kernel/print.h"
#include "kernel/selftest.h"
#include "kernel/splash.h"

using namespace base;
using namespace board;
using namespace kernel;

namespace desktop {

namespace {


// Writes to the serial port and to the framebuffer text console, as typed-key
// feedback that bypasses the line-feed translation of console_write.
void echo_raw(uint8_t b) {
    board_serial_put(b);
    if (console_mirror) fbcon_putc(b);
}

// The next key byte; idles (USB poll, clock, asleep until the next tick or byte) while
// there is none.
uint8_t next_key(int64_t& clock_second) {
    for (;;) {
        int c = poll_key_byte();
        if (c >= 0) return static_cast<uint8_t>(c);
        clock_second = draw_uptime_clock(clock_second);
        board_idle();
    }
}

// The typed row ends: CR LF on the serial port, a new row on the screen.
void end_row() {
    board_serial_put(13);
    board_serial_put(10);
    if (console_mirror) fbcon_putc('\n');
}

}  // namespace

LineKey line_key(LineBuffer& line, uint8_t byte) {
    if (byte == 3) {
        line.len = 0;
        return LineKey::kDropped;
    }
    if (byte == 8 || byte == 127) {
        if (line.len == 0) return LineKey::kIgnored;
        line.len--;
        return LineKey::kErased;
    }
    if (byte == 13 || byte == 10) return LineKey::kFinished;
    if (byte >= 32 && byte <= 126 && line.len < LineBuffer::kMax) {
        line.bytes[line.len++] = static_cast<char>(byte);
        return LineKey::kAppended;
    }
    return LineKey::kIgnored;
}

int64_t draw_uptime_clock(int64_t last_drawn) {
    // The clock belongs to the console's screen: a program's frame left on the screen
    // (open_window turned the mirror off) is not painted over.
    if (!framebuffer_info.present || !console_mirror) return last_drawn;
    int64_t seconds = static_cast<int64_t>(uptime_ms_now() / 1000);
    if (seconds == last_drawn) return last_drawn;
    char text[40] = "uptime: ";
    int n = 8 + u64_to_decimal(static_cast<uint64_t>(seconds), text + 8);
    text[n++] = 's';
    int64_t w = fb_visible_width();
    int64_t t = 8 * n;
    int64_t x = w - t - 20 < 0 ? 0 : w - t - 20;
    // The box starts 4 pixels left of the text; the part left of the screen is cut.
    int64_t bx = x - 4 < 0 ? 0 : x - 4;
    int64_t bw = t + 12 - (bx - (x - 4));
    fb_fill_rect(static_cast<uint32_t>(bx), 8, static_cast<uint32_t>(bw), 24, kTitleBarColour);
    glyph_scale = 1;
    for (int i = 0; i < n; i++) {
        fb_draw_char(static_cast<uint32_t>(x + 8 * i), 12, static_cast<uint8_t>(text[i]), 0xFFFFFF,
                     kTitleBarColour);
    }
    return seconds;
}

void console_loop(bool allow_exit) {
    LineBuffer line;
    int64_t clock_second = -1;
    console_write(kShellPrompt);
    for (;;) {
        uint8_t b = next_key(clock_second);
        switch (line_key(line, b)) {
            case LineKey::kAppended:
                console_write(&line.bytes[line.len - 1], 1);
                continue;
            case LineKey::kErased:
                echo_raw(8);
                echo_raw(' ');
                echo_raw(8);
                continue;
            case LineKey::kIgnored:
                continue;
            case LineKey::kDropped:
                console_write("^C");
                end_row();
                console_write(kShellPrompt);
                continue;
            case LineKey::kFinished:
                break;
        }
        end_row();
        std::string_view text(line.bytes, line.len);
        if (allow_exit && (text == "exit" || text == "desktop")) return;
        if (!selftest_line(text)) shell_exec(text);
        console_write(kShellPrompt);
        line.len = 0;
    }
}

void setup_then_console() {
    setup_screen();
    boot_splash();
    if (framebuffer_info.present) fbcon_reset();
}

}  // namespace desktop
