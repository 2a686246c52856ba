// The image's part of the start-up list: what is built into the image alone comes
// after the list both targets share.
#include "desktop/system_register.h"

#include "drivers/rng_selftest.h"
#include "drivers/usb_selftest.h"
#include "kernel/kernel_selftest.h"

namespace desktop {

bool system_register_image() {
    if (!system_register()) return false;
    kernel::register_kernel_selftests();
    drivers::register_rng_selftests();
    drivers::register_usb_selftests();
    return true;
}

}  // namespace desktop
