// USB enumeration and HID reports against arbitrary devices: the bytes give a device's
// speed, device descriptor and configuration, then reports on its first two interrupt
// endpoints, all through the register-level xHCI fake. Start, hot unplug and every
// report must never fault.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "board/framebuffer.h"
#include "board/usb_input.h"
#include "drivers/xhci.h"
#include "host/host_board.h"
#include "kernel/dma_window.h"
#include "kernel/kernel_init.h"
#include "tests/drivers/xhci_fake.h"

namespace {

struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint8_t byte() { return at < end ? *at++ : 0; }
    std::vector<uint8_t> bytes(size_t n) {
        n = std::min<size_t>(n, size_t(end - at));
        std::vector<uint8_t> out(at, at + n);
        at += n;
        return out;
    }
};

void drain() {
    while (board::usb_key_pop() >= 0) {
    }
    (void)board::host_console_take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kernel::DmaWindow window = [] {
        kernel::kernel_ensure_init();
        board::host_console_echo(false);
        board::framebuffer_info.width = 480;
        board::framebuffer_info.height = 288;
        return kernel::dma_window;
    }();
    kernel::dma_window = window;
    drivers::xhci_forget();
    Reader in{data, data + size};
    fake::Device d;
    d.speed = 1 + in.byte() % 4;
    d.device_descriptor = in.bytes(in.byte());
    size_t config_len = in.byte();
    config_len |= size_t{in.byte()} << 8;
    d.config = in.bytes(config_len);
    fake::Xhci x;
    x.plug(1, d, false);
    drivers::xhci_start(x, x.cap, "usb0");
    // Reports: a length byte and that many bytes, to endpoint 1 or 2 by the top bit.
    while (in.at < in.end) {
        uint8_t head = in.byte();
        x.report(1, (head & 0x80) ? 0x82 : 0x81, in.bytes(head & 0x3f), (head & 0x40) ? 13 : 1);
        drivers::usb_poll(x);
        drain();
    }
    x.unplug(1);
    drivers::usb_poll(x);
    drain();
    drivers::xhci_forget();
    board::pointer_state = {};
    std::fill(std::begin(board::usb_kbd_report), std::end(board::usb_kbd_report), 0);
    return 0;
}
