#include "drivers/wifi.h"

#include "kernel/console.h"

using namespace kernel;

namespace drivers {

void wifi_probe() { console_not_available("wifi"); }

}  // namespace drivers
