#pragma once

#include "drivers/xhci.h"

namespace drivers {

// The Pi 5's RP1 USB controllers through MMIO: finds the RP1 window (kept in rp1_found
// and rp1_base for the Ethernet MAC) and starts both xHCI hosts. The test board (xlnx-versal-virt) starts its one
// controller; other boards refuse.
void rp1_usb_probe();

}  // namespace drivers
