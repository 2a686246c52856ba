#pragma once
#include <cstddef>

namespace crypto {

// Clears key material in a way the optimiser may not drop.
inline void wipe(void* p, size_t n) {
    volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
    while (n--) *b++ = 0;
}

// Compares every byte before answering, so the time does not tell where they differ.
inline bool equal_ct(const void* a, const void* b, size_t n) {
    const unsigned char* x = static_cast<const unsigned char*>(a);
    const unsigned char* y = static_cast<const unsigned char*>(b);
    unsigned char diff = 0;
    for (size_t i = 0; i < n; i++) diff |= x[i] ^ y[i];
    return diff == 0;
}

}  // namespace crypto
