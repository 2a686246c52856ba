// The USB input seam on the image: the xHCI drivers over MMIO and the generic timer.
#include "board/usb_input.h"
#include "drivers/mmio_regs.h"
#include "drivers/usb_rp1.h"

namespace drivers {

namespace {

MmioRegs<XhciRegs> mmio_xhci;

}  // namespace

void rp1_usb_probe() { rp1_usb_probe(mmio_xhci); }

}  // namespace drivers

namespace board {

void usb_poll() { drivers::usb_poll(drivers::mmio_xhci); }
bool usb_hid_attached(int kind) { return drivers::usb_hid_attached(kind); }

}  // namespace board
