#pragma once

namespace drivers {

// The Pi 5's RP1 USB controllers. Not in this build: probing says so.
void rp1_usb_probe();

}  // namespace drivers
