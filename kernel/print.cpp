#include "kernel/print.h"

#include "kernel/console.h"

int u64_to_decimal(uint64_t v, char* buf) {
    char tmp[20];
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    for (int i = 0; i < n; i++) buf[i] = tmp[n - 1 - i];
    buf[n] = 0;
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
    for (int i = 0; i < digits; i++) buf[2 + i] = "0123456789abcdef"[(v >> (4 * (digits - 1 - i))) & 15];
    console_write(buf, static_cast<size_t>(2 + digits));
}
