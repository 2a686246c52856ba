#pragma once
#include <cstdint>

namespace drivers {

// Registers by absolute physical address, with the waits and clock a driver polls by:
// MMIO and the generic timer on the image (drivers/mmio_regs.h), fakes in host tests.
struct PhysRegs {
    virtual uint32_t read(uint64_t address) = 0;
    virtual void write(uint64_t address, uint32_t value) = 0;
    virtual void wait_us(uint32_t us) = 0;
    virtual uint64_t now_ms() = 0;
    // Orders writes to device memory before the device is told about them.
    virtual void barrier() = 0;
};

}  // namespace drivers
