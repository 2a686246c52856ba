#include "kernel/key_input.h"

#include "base/ring.h"
#include "board/serial.h"
#include "board/timer.h"
#include "board/usb_input.h"
#include "kernel/serial_ring.h"

using namespace board;

namespace kernel {

namespace {

constexpr uint8_t kCtrlC = 3;

// Bytes taken from the serial and USB rings while looking for Ctrl-C, handed out by
// next_key_byte before anything newer, so a program sees its input unchanged.
base::ByteRing<4096> held{};
uint32_t armed = 0;  // runs in progress that Ctrl-C may end
bool broke = false;  // Ctrl-C arrived while armed
uint64_t last_look = 0;

// A byte from a source, or -1: Ctrl-C while armed is kept aside, never handed out.
bool keep(int b) {
    if (b == kCtrlC && armed) {
        broke = true;
        return false;
    }
    return true;
}

template <class Pop>
void hold_all(Pop pop) {
    while (held.room() > 0) {
        int b = pop();
        if (b < 0) return;
        if (keep(b)) held.push(static_cast<uint8_t>(b));
    }
}

}  // namespace

int take_key_byte() {
    for (;;) {
        int b = held.pop();
        if (b < 0) b = serial_rx_pop();
        if (b < 0) b = usb_key_pop();
        if (b < 0 || keep(b)) return b;
    }
}

int next_key_byte() {
    int b = take_key_byte();
    if (b >= 0) return b;
    usb_poll();
    return take_key_byte();
}

void key_break_arm(bool on) {
    if (on) armed++;
    else if (armed) armed--;
    broke = false;
    last_look = 0;  // a new run looks at its first loop head or call
}

bool key_break_take() {
    board_serial_poll();
    hold_all(serial_rx_pop);
    usb_poll();
    hold_all(usb_key_pop);
    bool was = broke;
    broke = false;
    return was;
}

bool key_break_poll() {
    // Looking costs a poll of each source: at most a hundred times a second.
    uint64_t now = board_counter();
    if (now - last_look < board_counter_freq() / 100 && !broke) return false;
    last_look = now;
    return key_break_take();
}

}  // namespace kernel
