#pragma once

namespace drivers {

// The on-board Wi-Fi. Not in this build: probing says so.
void wifi_probe();

}  // namespace drivers
