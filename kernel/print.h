#pragma once
#include <cstdint>

// Number printers for the kernel console.
void print_u64(uint64_t v);
void print_hex64(uint64_t v);  // "0x" and 16 hex digits
// Writes v in decimal into buf (at least 21 bytes); returns the digit count.
int u64_to_decimal(uint64_t v, char* buf);
// "0x" and `digits` lower-case hex digits (the convention for register values).
void print_hex(uint64_t v, int digits);
