/*
 * Keeps the input state that USB reports feed: key bytes queue in a ring, keyboard reports add
 * newly pressed codes to a bitmap, and mouse reports move a pointer held within the screen. Each
 * keyboard report is compared with the one before it, so reports must be noted in order.
 */
#include "board/usb_input.h"

namespace board {

UsbKeyRing usb_key_ring{};
uint8_t usb_kbd_report[8] = {};
uint8_t usb_kbd_downs[32] = {};
PointerState pointer_state{};

namespace {
uint64_t key_dropped = 0;
}  // namespace

void usb_key_push(uint8_t byte) {
    if (!usb_key_ring.push(byte)) key_dropped++;
}

uint64_t usb_key_dropped_take() {
    uint64_t n = key_dropped;
    key_dropped = 0;
    return n;
}

int usb_key_pop() { return usb_key_ring.pop(); }

void usb_kbd_note_report(const uint8_t report[8]) {
    // Code 0xE1 sets bit 1 of byte 28.
    auto down = [](uint8_t code) { usb_kbd_downs[code / 8] |= static_cast<uint8_t>(1u << (code % 8)); };
    for (int bit = 0; bit < 8; bit++)
        if ((report[0] >> bit & 1) && !(usb_kbd_report[0] >> bit & 1)) down(static_cast<uint8_t>(0xE0 + bit));
    for (int i = 2; i < 8; i++) {
        uint8_t k = report[i];
        bool held = false;
        // A held key may change slots between reports, so all six old slots are searched.
        for (int j = 2; j < 8; j++) held |= usb_kbd_report[j] == k;
        // Codes below 4 mean an empty slot or a keyboard error, not a key.
        if (k >= 4 && !held) down(k);
    }
    // Copied last, since the comparisons above need the old report.
    for (int i = 0; i < 8; i++) usb_kbd_report[i] = report[i];
}

void pointer_ensure_initialised(uint32_t screen_w, uint32_t screen_h) {
    if (pointer_state.initialised) return;
    pointer_state.buttons = 0;
    pointer_state.initialised = 1;
    pointer_state.x = static_cast<int32_t>(screen_w / 2);
    pointer_state.y = static_cast<int32_t>(screen_h / 2);
}

namespace {
int32_t move_within(int32_t v, int8_t delta, uint32_t size) {
    // The 64-bit sum cannot overflow before clamping; a size of 0 pins the result to 0.
    int64_t n = int64_t{v} + delta;
    int64_t max = size ? int64_t{size} - 1 : 0;
    return static_cast<int32_t>(n < 0 ? 0 : (n > max ? max : n));
}
}  // namespace

void pointer_apply_report(const uint8_t* report, size_t len, uint32_t screen_w, uint32_t screen_h) {
    if (len < 3) return;
    pointer_ensure_initialised(screen_w, screen_h);
    // Deltas are signed bytes: 0xFF moves one pixel left.
    pointer_state.x = move_within(pointer_state.x, static_cast<int8_t>(report[1]), screen_w);
    pointer_state.y = move_within(pointer_state.y, static_cast<int8_t>(report[2]), screen_h);
    pointer_state.buttons = report[0] & 7;
    // Wraps rather than overflows after a very long spin.
    if (len >= 4)
        pointer_state.wheel = static_cast<int32_t>(static_cast<uint32_t>(pointer_state.wheel) +
                                                   static_cast<uint32_t>(static_cast<int8_t>(report[3])));
}

}  // namespace board
