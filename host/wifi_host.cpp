// The host has no radio: the probe runs against registers that never answer, so it
// refuses exactly as the image does on a board without one.
#include "drivers/wifi.h"

namespace drivers {

namespace {

struct NoRadio final : WifiRegs {
    uint32_t read(uint64_t) override { return 0; }
    void write(uint64_t, uint32_t) override {}
    void wait_us(uint32_t) override {}
    bool board_revision(uint32_t&) override { return false; }
};

}  // namespace

void wifi_probe() {
    NoRadio regs;
    wifi_probe(regs);
}

}  // namespace drivers
