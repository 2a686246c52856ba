#include "drivers/usb_rp1.h"

#include "kernel/console.h"

void rp1_usb_probe() { console_not_available("usb"); }
