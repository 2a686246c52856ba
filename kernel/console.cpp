/*
 * Sends log text to the serial port byte by byte and then to the framebuffer console, so the
 * serial copy is complete before drawing starts; panics take the same path before halting.
 */
#include "kernel/console.h"

#include <cstring>

#include "board/halt.h"
#include "board/serial.h"
#include "kernel/fbcon.h"

using namespace board;

namespace kernel {

bool console_mirror = false;

void console_write(const char* bytes, size_t len) {
    for (size_t i = 0; i < len; i++) {
        uint8_t c = static_cast<uint8_t>(bytes[i]);
        // A terminal needs the CR to return to column 0; fbcon_write gets the text without it,
        // since its newline also resets the column.
        if (c == '\n') board_serial_put('\r');
        board_serial_put(c);
    }
    fbcon_write(bytes, len);
}

void console_write(const char* text) { console_write(text, strlen(text)); }

bool console_sink_write(const char* bytes, size_t len) {
    console_write(bytes, len);
    return true;
}

void kernel_panic(const char* message, size_t len) {
    console_write("KERNEL PANIC: ");
    console_write(message, len);
    console_write("\n");
    board_halt();
}

void kernel_panic(const char* message) { kernel_panic(message, strlen(message)); }

void console_not_available(const char* what) {
    console_write(what);
    console_write(": not available yet\n");
}

}  // namespace kernel
