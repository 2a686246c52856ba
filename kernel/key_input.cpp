#include "kernel/key_input.h"

#include "base/ring.h"
#include "board/irq.h"
#include "board/serial.h"
#include "board/timer.h"
#include "board/usb_input.h"
#include "kernel/board.h"
#include "kernel/console.h"
#include "kernel/print.h"
#include "kernel/serial_ring.h"

using namespace board;

namespace kernel {

bool key_break_noted = false;

namespace {

constexpr uint8_t kCtrlC = 3;

// Bytes taken from the serial and USB rings while looking for Ctrl-C, handed out by
// next_key_byte before anything newer, so a program sees its input unchanged.
base::ByteRing<4096> held{};
// Both read by the serial receive interrupt as well: accessed as single steps.
uint32_t armed = 0;  // runs in progress that Ctrl-C may end
bool& broke = key_break_noted;  // Ctrl-C arrived while armed (the header reads it inline)
uint64_t last_look = 0;

// Where the input typed before the latest Ctrl-C ends in each ring, noted where the
// Ctrl-C is caught (the serial receive interrupt among others). The main flow drops
// that input before it takes another byte, as a terminal's interrupt flushes its input
// queue: what was typed at the stopped program never reaches the prompt.
uint32_t held_mark = 0, serial_mark = 0, usb_mark = 0;
bool flush_due = false;

void note_break(uint32_t serial_to, uint32_t usb_to) {
    __atomic_store_n(&held_mark, held.wr, __ATOMIC_RELAXED);
    __atomic_store_n(&serial_mark, serial_to, __ATOMIC_RELAXED);
    __atomic_store_n(&usb_mark, usb_to, __ATOMIC_RELAXED);
    __atomic_store_n(&flush_due, true, __ATOMIC_RELEASE);
    __atomic_store_n(&broke, true, __ATOMIC_RELAXED);
}

// A Ctrl-C caught later marks a later point, which is due as well: taking the flag
// first and the marks after never drops input typed after the last Ctrl-C.
void flush_typed_ahead() {
    if (!__atomic_load_n(&flush_due, __ATOMIC_RELAXED)) return;  // the common case, every byte
    if (!__atomic_exchange_n(&flush_due, false, __ATOMIC_ACQUIRE)) return;
    held.drop_to(__atomic_load_n(&held_mark, __ATOMIC_RELAXED));
    serial_rx_ring.drop_to(__atomic_load_n(&serial_mark, __ATOMIC_RELAXED));
    usb_key_ring.drop_to(__atomic_load_n(&usb_mark, __ATOMIC_RELAXED));
    // What found no room was typed before it too: no count of it is said.
    serial_rx_dropped_take();
    usb_key_dropped_take();
}

// A byte taken from a ring, or -1: Ctrl-C while armed is kept aside, never handed out;
// what came before it in the rings has been taken already, so only the held bytes go.
// Serial bytes count as typed before a USB Ctrl-C, those a polled port still holds as
// well: the port is polled first, and all the serial ring has then goes too. What
// follows a serial Ctrl-C in its ring stays.
// The interrupt may note a break of its own meanwhile: that one marks later points, so
// it is flushed first and ours is noted whole, never with its marks between.
bool keep(int b, bool from_usb) {
    if (b != kCtrlC || !key_break_armed()) return true;
    uint64_t irq = board_irq_mask();
    if (from_usb) board_serial_poll();
    flush_typed_ahead();
    note_break(from_usb ? serial_rx_ring.wr : serial_rx_ring.rd, usb_key_ring.rd);
    board_irq_restore(irq);
    return false;
}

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

// Moves what both sources have into the held bytes, catching Ctrl-C on the way.
void look_at_sources() {
    flush_typed_ahead();  // first, so that the port has room for what followed Ctrl-C
    board_serial_poll();
    key_hold_all(serial_rx_pop, false);
    if (serial_rx_empty()) say_dropped("serial", serial_rx_dropped_take());
    usb_poll();
    if (key_hold_all(usb_key_pop, true)) say_dropped("usb", usb_key_dropped_take());
    flush_typed_ahead();
}

// Looking costs a poll of each source: at most a hundred times a second.
bool look_due() {
    uint64_t now = board_counter();
    if (now - last_look < board_counter_freq() / 100) return false;
    last_look = now;
    return true;
}

}  // namespace

bool key_hold_all(int (*pop)(), bool from_usb) {
    while (held.room() > 0) {
        // Each step with interrupts held off: a Ctrl-C caught after the byte left its
        // ring but before it was held would mark the held bytes short of it, and the
        // byte, typed before the Ctrl-C, would outlive the flush.
        uint64_t irq = board_irq_mask();
        flush_typed_ahead();
        int b = pop();
        if (b >= 0 && keep(b, from_usb)) held.push(static_cast<uint8_t>(b));
        board_irq_restore(irq);
        if (b < 0) return true;
    }
    return false;
}

bool key_break_catch(uint8_t byte) {
    if (byte != kCtrlC || !key_break_armed()) return false;
    // Everything in the rings arrived before it, and so did the keys the USB controller
    // holds: where the port is polled (never in an interrupt) they are taken in first.
    if (!board_has_interrupts()) usb_poll();
    note_break(serial_rx_ring.wr, usb_key_ring.wr);
    return true;
}

int take_key_byte() {
    for (;;) {
        flush_typed_ahead();
        int b = held.pop();
        if (b < 0) b = serial_rx_pop();
        if (b < 0) say_dropped("serial", serial_rx_dropped_take());
        bool from_usb = b < 0;
        if (from_usb) b = usb_key_pop();
        if (b < 0) say_dropped("usb", usb_key_dropped_take());
        if (b < 0 || keep(b, from_usb)) return b;
    }
}

int next_key_byte() {
    int b = take_key_byte();
    if (b >= 0) return b;
    usb_poll();
    return take_key_byte();
}

bool key_break_armed() { return __atomic_load_n(&armed, __ATOMIC_RELAXED) != 0; }

bool key_break_awaited() { return key_break_armed() && !__atomic_load_n(&broke, __ATOMIC_RELAXED); }

void key_break_arm(bool on) {
    uint32_t n = armed;
    __atomic_store_n(&armed, on ? n + 1 : (n ? n - 1 : 0), __ATOMIC_RELAXED);
    __atomic_store_n(&broke, false, __ATOMIC_RELAXED);
    last_look = 0;  // a new run looks at its first loop head or call
}

bool key_break_take() {
    look_at_sources();
    return __atomic_exchange_n(&broke, false, __ATOMIC_RELAXED);
}

bool key_break_poll() {
    if (!key_break_pending() && !look_due()) return false;
    return key_break_take();
}

bool key_break_in_wait() {
    if (!key_break_armed()) return false;
    if (!key_break_pending() && look_due()) look_at_sources();
    return key_break_pending();
}

}  // namespace kernel
