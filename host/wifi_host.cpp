// The host has no radio: the probe refuses exactly as the image does on a board
// without one.
#include "drivers/wifi.h"
#include "host/null_regs.h"

namespace drivers {

namespace {

struct NoRadio final : host::NullRegs<WifiRegs> {
    bool board_revision(uint32_t&) override { return false; }
};

}  // namespace

void wifi_probe() {
    NoRadio regs;
    wifi_probe(regs);
}

}  // namespace drivers
