#pragma once
// The USB self-tests "usb-input" and "usb-state". Image only.
namespace drivers {

void register_usb_selftests();

}  // namespace drivers
