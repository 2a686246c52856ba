#pragma once
#include <cstddef>
#include <cstdint>

// The kernel's log: serial port, mirrored on the framebuffer text console while
// console_mirror is set. Never fails.
void console_write(const char* bytes, size_t len);
void console_write(const char* text);

extern uint8_t console_mirror;

// Prints "KERNEL PANIC: " and the message, then halts (never returns).
[[noreturn]] void kernel_panic(const char* message, size_t len);
[[noreturn]] void kernel_panic(const char* message);
