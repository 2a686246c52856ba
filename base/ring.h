#pragma once
#include <cstddef>
#include <cstdint>

#include <atomic>

namespace base {

// A ring of bytes that one side fills (often an interrupt) and the other drains.
// N is a power of two; one slot stays free so that full and empty differ.
template <size_t N>
struct ByteRing {
    static_assert(N >= 2 && (N & (N - 1)) == 0, "ring size must be a power of two");
    uint8_t buf[N];
    volatile uint32_t wr;
    volatile uint32_t rd;

    // Adds a byte; false (the byte dropped) when the ring is full.
    bool push(uint8_t byte) {
        uint32_t next = (wr + 1) & (N - 1);
        if (next == rd) return false;
        buf[wr] = byte;
        // The byte is in place before the index says so (the reader may be interrupted
        // code, or the interrupt may cut the reader).
        std::atomic_signal_fence(std::memory_order_release);
        wr = next;
        return true;
    }
    // The next byte, or -1 when the ring is empty.
    int pop() {
        if (rd == wr) return -1;
        std::atomic_signal_fence(std::memory_order_acquire);
        uint8_t b = buf[rd];
        std::atomic_signal_fence(std::memory_order_release);
        rd = (rd + 1) & (N - 1);
        return b;
    }
    // Bytes that fit before the ring is full.
    size_t room() const { return (rd - wr - 1) & (N - 1); }
    // Reader's side: drops the bytes written before `mark` (a value wr had) that are
    // still unread; nothing when the reader is already past it.
    void drop_to(uint32_t mark) {
        if (((mark - rd) & (N - 1)) <= ((wr - rd) & (N - 1))) rd = mark;
    }
};

}  // namespace base
