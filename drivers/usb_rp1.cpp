#include "drivers/usb_rp1.h"

#include "kernel/console.h"

using namespace kernel;

namespace drivers {

void rp1_usb_probe() { console_not_available("usb"); }

}  // namespace drivers
