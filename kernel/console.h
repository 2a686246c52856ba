#pragma once
#include <cstddef>
#include <cstdint>

namespace kernel {

// The kernel's log: serial port, mirrored on the framebuffer text console while
// console_mirror is set. Never fails.
void console_write(const char* bytes, size_t len);
void console_write(const char* text);
// "WHAT: not available yet": the one line of a subsystem that is not in this build.
void console_not_available(const char* what);
// The console as a text sink for formatting code; always succeeds.
bool console_sink_write(const char* bytes, size_t len);

// Set by kernel_init when there is a framebuffer; the text console draws only while
// it is 1. The console code calls the same flag fbcon_active.
extern bool console_mirror;
inline bool& fbcon_active = console_mirror;

// Prints "KERNEL PANIC: " and the message, then halts (never returns).
[[noreturn]] void kernel_panic(const char* message, size_t len);
[[noreturn]] void kernel_panic(const char* message);

}  // namespace kernel
