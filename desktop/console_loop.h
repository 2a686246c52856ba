#pragma once
#include <cstddef>
#include <cstdint>

namespace desktop {

// The interactive text console over the serial port and the USB keyboard.

// Reads and runs lines until "exit" or "desktop" (only when allow_exit); otherwise
// never returns.
void console_loop(bool allow_exit);

// The setup form, then the text console back on the screen.
void setup_then_console();

// One console line being typed: at most 128 printable bytes.
struct LineBuffer {
    static constexpr size_t kMax = 128;
    char bytes[kMax];
    size_t len = 0;
};

// What one key byte did to the line. Ctrl-C drops it, as a terminal's interrupt does.
enum class LineKey : uint8_t { kIgnored, kAppended, kErased, kFinished, kDropped };
LineKey line_key(LineBuffer& line, uint8_t byte);

// Draws "uptime: Ns" at the right of the splash's title bar when the whole second
// differs from `last_drawn` (none drawn yet when negative) and the text console is on
// the screen; returns the second shown.
int64_t draw_uptime_clock(int64_t last_drawn);

}  // namespace desktop
