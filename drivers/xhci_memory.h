#pragma once
#include <cstdint>

#include "kernel/phys.h"

namespace drivers {

// 32-bit words of memory shared with the controller (DMA pages, non-cacheable on the
// image): volatile so that every access happens where the code says.
inline uint32_t dma_read32(uint64_t address) {
    return *reinterpret_cast<volatile uint32_t*>(kernel::phys_ptr(address));
}
inline void dma_write32(uint64_t address, uint32_t value) {
    *reinterpret_cast<volatile uint32_t*>(kernel::phys_ptr(address)) = value;
}
inline void dma_write64(uint64_t address, uint64_t value) {
    dma_write32(address, static_cast<uint32_t>(value));
    dma_write32(address + 4, static_cast<uint32_t>(value >> 32));
}

}  // namespace drivers
