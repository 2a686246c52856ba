#pragma once
#include <cstdint>

namespace drivers {

// Typed register access with the barriers the SoC needs around device memory.
inline uint32_t mmio_read(uint64_t addr) {
    uint32_t v = *reinterpret_cast<volatile uint32_t*>(addr);
    asm volatile("dmb sy" ::: "memory");
    return v;
}
inline void mmio_write(uint64_t addr, uint32_t v) {
    asm volatile("dmb sy" ::: "memory");
    *reinterpret_cast<volatile uint32_t*>(addr) = v;
}

}  // namespace drivers
