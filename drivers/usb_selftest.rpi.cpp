// The USB drivers as the test board's QEMU tests see them: "selftest usb-input" prints
// every key byte the console would read and every move of the pointer until a "." comes
// over the serial line; "selftest usb-state" prints the controllers' devices and
// endpoints as the controller holds them.
#include "drivers/usb_selftest.h"

#include <cstdint>

#include "board/serial.h"
#include "board/timer.h"
#include "board/usb_input.h"
#include "drivers/xhci.h"
#include "drivers/xhci_memory.h"
#include "kernel/console.h"
#include "kernel/key_input.h"
#include "kernel/print.h"
#include "kernel/selftest.h"

using namespace board;
using namespace kernel;

namespace drivers {

namespace {

void print_signed(int64_t v) {
    if (v < 0) console_write("-");
    print_u64(static_cast<uint64_t>(v < 0 ? -v : v));
}

void print_pointer() {
    const PointerState& p = pointer_state;
    console_write("pointer x=");
    print_signed(p.x);
    console_write(" y=");
    print_signed(p.y);
    console_write(" buttons=");
    print_u64(p.buttons);
    console_write(" wheel=");
    print_signed(p.wheel);
    console_write("\n");
}

bool same_pointer(const PointerState& a, const PointerState& b) {
    return a.initialised == b.initialised && a.buttons == b.buttons && a.x == b.x && a.y == b.y &&
           a.wheel == b.wheel;
}

void usb_input_selftest() {
    console_write("usb-input ready\n");
    PointerState last = pointer_state;
    uint64_t freq = board_counter_freq(), start = board_counter();
    // Bounded: a test that never sends its "." still gets its prompt back.
    while (board_counter() - start < freq * 60) {
        board_serial_poll();
        int b = next_key_byte();
        if (b == '.') break;
        if (b >= 0) {
            console_write("key ");
            print_hex(static_cast<uint64_t>(b), 2);
            console_write("\n");
        }
        if (!same_pointer(last, pointer_state)) {
            last = pointer_state;
            print_pointer();
        }
    }
}

void usb_state_selftest() {
    for (const XhciHost& h : xhci_hosts) {
        if (!h.present) continue;
        for (const UsbDevice& d : h.devices) {
            if (!d.present) continue;
            console_write(h.name);
            console_write(" device port=");
            print_u64(d.port);
            console_write(" speed=");
            print_u64(d.speed);
            console_write(" slot=");
            print_u64(d.slot);
            console_write("\n");
            for (const HidEndpoint& e : h.endpoints) {
                if (e.state == HidState::empty || e.slot != d.slot) continue;
                // The interval as the controller took it into the device context.
                uint32_t dword0 = dma_read32(d.output_context + e.dci * h.context_size);
                console_write(h.name);
                console_write(e.is_mouse ? " mouse" : " keyboard");
                console_write(" port=");
                print_u64(e.port);
                console_write(" dci=");
                print_u64(e.dci);
                console_write(" interval=");
                print_u64((dword0 >> 16) & 0xff);
                console_write(" length=");
                print_u64(e.length);
                console_write(e.state == HidState::active ? " active\n" : " halted\n");
            }
        }
    }
    console_write("attached keyboard=");
    print_u64(usb_hid_attached(0));
    console_write(" mouse=");
    print_u64(usb_hid_attached(1));
    console_write("\n");
}

}  // namespace

void register_usb_selftests() {
    selftest_register("usb-input", usb_input_selftest);
    selftest_register("usb-state", usb_state_selftest);
}

}  // namespace drivers
