#include "board/usb_input.h"

namespace board {

// No USB host controller is started on this board yet: nothing to drain, nothing attached.
void usb_poll() {}
bool usb_hid_attached(int) { return false; }

}  // namespace board
