// The host has no RP1: the probe runs the driver's board check against registers that
// read as an unmapped window, so it answers exactly as the image on a board without one.
#include "drivers/usb_rp1.h"

namespace drivers {

namespace {

struct NoXhci final : XhciRegs {
    uint32_t read(uint64_t) override { return 0xffffffffu; }
    void write(uint64_t, uint32_t) override {}
    void wait_us(uint32_t) override {}
    uint64_t now_ms() override { return 0; }
    void barrier() override {}
};

}  // namespace

void rp1_usb_probe() {
    NoXhci regs;
    rp1_usb_probe(regs);
}

}  // namespace drivers
