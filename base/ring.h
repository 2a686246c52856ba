#pragma once
#include <cstddef>
#include <cstdint>

// A ring of bytes that one side fills (often an interrupt) and the other drains.
// N is a power of two; one slot stays free so that full and empty differ.
template <size_t N>
struct ByteRing {
    static_assert(N >= 2 && (N & (N - 1)) == 0, "ring size must be a power of two");
    uint8_t buf[N];
    volatile uint32_t wr;
    volatile uint32_t rd;

    // Adds a byte; drops it when the ring is full.
    void push(uint8_t byte) {
        uint32_t next = (wr + 1) & (N - 1);
        if (next == rd) return;
        buf[wr] = byte;
        wr = next;
    }
    // The next byte, or -1 when the ring is empty.
    int pop() {
        if (rd == wr) return -1;
        uint8_t b = buf[rd];
        rd = (rd + 1) & (N - 1);
        return b;
    }
};
