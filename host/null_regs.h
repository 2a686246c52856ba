#pragma once
// The host has none of the Pi 5's devices: registers that read 0 and take any write,
// for the drivers' board checks (which refuse before touching them) and the audio sink.
#include "kernel/uptime.h"

namespace host {

template <class Regs>
struct NullRegs : Regs {
    uint32_t read(uint64_t) override { return 0; }
    void write(uint64_t, uint32_t) override {}
    void wait_us(uint32_t) override {}
    uint64_t now_ms() override { return kernel::uptime_ms(); }
    void barrier() override {}
};

}  // namespace host
