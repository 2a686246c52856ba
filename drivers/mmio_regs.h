#pragma once
// Image only: PhysRegs (or a register interface built on it) over MMIO and the timer.
#include "board/timer.h"
#include "drivers/mmio.h"
#include "kernel/uptime.h"

namespace drivers {

template <class Regs>
struct MmioRegs : Regs {
    uint32_t read(uint64_t address) override { return mmio_read(address); }
    void write(uint64_t address, uint32_t value) override { mmio_write(address, value); }
    void wait_us(uint32_t us) override { board::board_spin_us(us); }
    uint64_t now_ms() override { return kernel::uptime_ms(); }
    void barrier() override { asm volatile("dsb sy" ::: "memory"); }
};

}  // namespace drivers
