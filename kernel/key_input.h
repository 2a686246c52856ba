#pragma once

namespace kernel {

// The next typed byte without waiting: the serial receive ring first, then the USB key
// ring (polling USB once when it is empty); -1 when neither has one.
int next_key_byte();

}  // namespace kernel
