// The board's wired port: the Pi 5's GEM in the RP1 through MMIO, at the window the
// USB probe found; before a successful probe every board refuses with the driver's line.
#include "board/nic.h"
#include "drivers/gem.h"
#include "drivers/mailbox.h"
#include "drivers/mmio.h"
#include "drivers/xhci.h"

using namespace drivers;

namespace board {

namespace {

struct MmioGem final : GemRegs {
    uint64_t base = 0;
    uint32_t read(uint32_t offset) override { return mmio_read(base + offset); }
    void write(uint32_t offset, uint32_t value) override { mmio_write(base + offset, value); }
    bool board_serial(uint32_t& low) override {
        const uint32_t request[8] = {32, 0, 0x00010004, 8, 0, 0, 0, 0};
        for (int i = 0; i < 8; i++) mailbox_buffer[i] = request[i];
        if (!mailbox_call()) return false;
        low = mailbox_buffer[5];
        return true;
    }
};

MmioGem regs;

}  // namespace

bool board_nic_start() {
    regs.base = rp1_base + 0x100000;
    return !gem_init(regs, rp1_found);
}
bool board_nic_send(const uint8_t* frame, size_t length) { return gem_send_frame(regs, frame, length); }
int board_nic_receive(uint8_t* buffer) { return gem_rx_next(regs, buffer); }
void board_nic_mac(uint8_t mac[6]) {
    for (int i = 0; i < 6; i++) mac[i] = eth_device.mac[i];
}
bool board_nic_link() { return eth_device.running && gem_link_up(regs); }
void board_nic_dump() { gem_dump(regs); }

}  // namespace board
