// The USB input seam on the image: the xHCI drivers over MMIO and the generic timer.
#include "board/timer.h"
#include "board/usb_input.h"
#include "drivers/mmio.h"
#include "drivers/usb_rp1.h"
#include "kernel/uptime.h"

namespace drivers {

namespace {

struct MmioXhci final : XhciRegs {
    uint32_t read(uint64_t address) override { return mmio_read(address); }
    void write(uint64_t address, uint32_t value) override { mmio_write(address, value); }
    void wait_us(uint32_t us) override { board::board_spin_us(us); }
    uint64_t now_ms() override { return kernel::uptime_ms(); }
    void barrier() override { asm volatile("dsb sy" ::: "memory"); }
};

MmioXhci mmio_xhci;

}  // namespace

void rp1_usb_probe() { rp1_usb_probe(mmio_xhci); }

}  // namespace drivers

namespace board {

void usb_poll() { drivers::usb_poll(drivers::mmio_xhci); }
bool usb_hid_attached(int kind) { return drivers::usb_hid_attached(kind); }

}  // namespace board
