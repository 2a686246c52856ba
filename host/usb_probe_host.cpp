// The host has no RP1: the probe runs the driver's board check, so it answers exactly
// as the image on a board without one.
#include "drivers/usb_rp1.h"
#include "host/null_regs.h"

namespace drivers {

void rp1_usb_probe() {
    host::NullRegs<XhciRegs> regs;
    rp1_usb_probe(regs);
}

}  // namespace drivers
