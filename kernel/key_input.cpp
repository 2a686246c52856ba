#include "kernel/key_input.h"

#include "base/ring.h"
#include "board/serial.h"
#include "board/timer.h"
#include "board/usb_input.h"
#include "kernel/console.h"
#include "kernel/print.h"
#include "kernel/serial_ring.h"

using namespace board;

namespace kernel {

namespace {

constexpr uint8_t kCtrlC = 3;

// Bytes taken from the serial and USB rings while looking for Ctrl-C, handed out by
// next_key_byte before anything newer, so a program sees its input unchanged.
base::ByteRing<4096> held{};
// Both read by the serial receive interrupt as well: accessed as single steps.
uint32_t armed = 0;  // runs in progress that Ctrl-C may end
bool broke = false;  // Ctrl-C arrived while armed
uint64_t last_look = 0;

// A byte from a source, or -1: Ctrl-C while armed is kept aside, never handed out.
bool keep(int b) { return b < 0 || !key_break_catch(static_cast<uint8_t>(b)); }

// Typed-ahead bytes a source's ring had no room for, said once that ring has run dry
// again, so one overflow is one line.
void say_dropped(const char* source, uint64_t n) {
    if (n == 0) return;
    char line[80];
    size_t len = 0;
    auto add = [&](const char* text) {
        while (*text) line[len++] = *text++;
    };
    add(source);
    add(": ");
    len += static_cast<size_t>(u64_to_decimal(n, line + len));
    add(" typed bytes dropped (input full)\n");
    console_write(line, len);
}

// True when the source ran dry, false when the held ring filled first.
template <class Pop>
bool hold_all(Pop pop) {
    while (held.room() > 0) {
        int b = pop();
        if (b < 0) return true;
        if (keep(b)) held.push(static_cast<uint8_t>(b));
    }
    return false;
}

}  // namespace

bool key_break_catch(uint8_t byte) {
    if (byte != kCtrlC || __atomic_load_n(&armed, __ATOMIC_RELAXED) == 0) return false;
    __atomic_store_n(&broke, true, __ATOMIC_RELAXED);
    return true;
}

int take_key_byte() {
    for (;;) {
        int b = held.pop();
        if (b < 0) b = serial_rx_pop();
        if (b < 0) say_dropped("serial", serial_rx_dropped_take());
        if (b < 0) b = usb_key_pop();
        if (b < 0) say_dropped("usb", usb_key_dropped_take());
        if (b < 0 || keep(b)) return b;
    }
}

int next_key_byte() {
    int b = take_key_byte();
    if (b >= 0) return b;
    usb_poll();
    return take_key_byte();
}

bool key_break_armed() { return __atomic_load_n(&armed, __ATOMIC_RELAXED) != 0; }

void key_break_arm(bool on) {
    uint32_t n = armed;
    __atomic_store_n(&armed, on ? n + 1 : (n ? n - 1 : 0), __ATOMIC_RELAXED);
    __atomic_store_n(&broke, false, __ATOMIC_RELAXED);
    last_look = 0;  // a new run looks at its first loop head or call
}

bool key_break_take() {
    board_serial_poll();
    hold_all(serial_rx_pop);
    if (serial_rx_empty()) say_dropped("serial", serial_rx_dropped_take());
    usb_poll();
    if (hold_all(usb_key_pop)) say_dropped("usb", usb_key_dropped_take());
    return __atomic_exchange_n(&broke, false, __ATOMIC_RELAXED);
}

bool key_break_poll() {
    // Looking costs a poll of each source: at most a hundred times a second.
    uint64_t now = board_counter();
    if (now - last_look < board_counter_freq() / 100 && !broke) return false;
    last_look = now;
    return key_break_take();
}

}  // namespace kernel
