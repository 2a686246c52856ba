// The Wi-Fi probe on the image: MMIO, the generic timer and the firmware's revision.
#include "drivers/mailbox.h"
#include "drivers/mmio_regs.h"
#include "drivers/wifi.h"

namespace drivers {

namespace {

struct MmioWifi final : MmioRegs<WifiRegs> {
    bool board_revision(uint32_t& revision) override {
        const uint32_t request[7] = {28, 0, 0x00010002, 4, 0, 0, 0};
        for (int i = 0; i < 7; i++) mailbox_buffer[i] = request[i];
        if (!mailbox_call()) return false;
        revision = mailbox_buffer[5];
        return true;
    }
};

}  // namespace

void wifi_probe() {
    MmioWifi regs;
    wifi_probe(regs);
}

}  // namespace drivers
