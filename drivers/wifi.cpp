#include "drivers/wifi.h"

#include "kernel/console.h"

void wifi_probe() { console_not_available("wifi"); }
