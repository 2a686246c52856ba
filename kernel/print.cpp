/*
 * Turns numbers into decimal or hex text in small stack buffers and writes them to the console,
 * with no heap use. The decimal printers share one conversion routine.
 */
#include "kernel/print.h"

#include <cstring>

#include "kernel/console.h"

namespace kernel {

int u64_to_decimal(uint64_t v, char* buf) {
    // The largest value, 18446744073709551615, has 20 digits; buf needs 21 bytes for the
    // terminator.
    char tmp[20];
    int n = 0;
    // Runs once even for 0, which gives "0". Digits come out lowest first, so they are reversed
    // below.
    do {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    for (int i = 0; i < n; i++) buf[i] = tmp[n - 1 - i];
    buf[n] = 0;
    return n;
}

size_t u32_to_decimal(char* buf, size_t capacity, uint64_t v) {
    if (capacity == 0) return 0;
    char digits[21];
    size_t n = static_cast<size_t>(u64_to_decimal(v, digits));
    // Keeps the leading digits, without a terminator: 12345 with capacity 3 gives "123".
    if (n > capacity) n = capacity;
    memcpy(buf, digits, n);
    return n;
}

void print_u64(uint64_t v) {
    char buf[21];
    console_write(buf, static_cast<size_t>(u64_to_decimal(v, buf)));
}

void print_hex64(uint64_t v) {
    char buf[18] = {'0', 'x'};
    for (int i = 0; i < 16; i++) buf[2 + i] = "0123456789ABCDEF"[(v >> (60 - 4 * i)) & 15];
    console_write(buf, 18);
}

void print_hex(uint64_t v, int digits) {
    char buf[18] = {'0', 'x'};
    if (digits > 16) digits = 16;
    // Higher digits are dropped: 0x1A2B3 with 4 digits prints 0xa2b3.
    for (int i = 0; i < digits; i++) buf[2 + i] = "0123456789abcdef"[(v >> (4 * (digits - 1 - i))) & 15];
    console_write(buf, static_cast<size_t>(2 + digits));
}

void print_hex64(const char* label, size_t label_len, uint64_t v) {
    console_write(label, label_len);
    print_hex(v, 16);
    console_write("\n", 1);
}

void print_hex64(const char* label, uint64_t v) { print_hex64(label, strlen(label), v); }

void print_hex32(const char* label, uint32_t v) {
    console_write(label);
    print_hex(v, 8);
    console_write("\n");
}

}  // namespace kernel
