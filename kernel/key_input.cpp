#include "kernel/key_input.h"

#include "board/usb_input.h"
#include "kernel/serial_ring.h"

using namespace board;

namespace kernel {

int next_key_byte() {
    int b = serial_rx_pop();
    if (b >= 0) return b;
    b = usb_key_pop();
    if (b >= 0) return b;
    usb_poll();
    return usb_key_pop();
}

}  // namespace kernel
