#pragma once
#include <cstddef>
#include <cstdint>

namespace kernel {

// Number printers for the kernel console.
void print_u64(uint64_t v);
void print_hex64(uint64_t v);  // "0x" and 16 hex digits
// One line: the label, "0x", 16 lower-case hex digits (leading zeros kept), "\n".
void print_hex64(const char* label, size_t label_len, uint64_t v);
void print_hex64(const char* label, uint64_t v);
// Writes v in decimal into buf (at least 21 bytes); returns the digit count.
int u64_to_decimal(uint64_t v, char* buf);
// The first min(digit count, capacity) decimal digits of v; returns how many were written.
size_t u32_to_decimal(char* buf, size_t capacity, uint64_t v);
// "0x" and `digits` lower-case hex digits (the convention for register values).
void print_hex(uint64_t v, int digits);
// One line: the label, "0x", 8 lower-case hex digits, "\n".
void print_hex32(const char* label, uint32_t v);

}  // namespace kernel
