#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ring.h"

namespace board {

// USB input records that the keyboard and mouse drivers fill and the runtime reads.
// rpi: the xHCI drivers (Pi 5, and QEMU's xlnx-versal-virt test board; QEMU's Pi 3
// has none, so nothing is attached there); host: tests and the SDL window feed them
// (host/host_board.h).

// Key bytes from the USB keyboard decoder: ASCII of pressed keys, ESC "[" A-D for the
// arrows.
using UsbKeyRing = base::ByteRing<64>;
extern UsbKeyRing usb_key_ring;
// Adds a byte; dropped and counted when the ring is full.
void usb_key_push(uint8_t byte);
// Bytes dropped for want of room since the last call, and the count cleared.
uint64_t usb_key_dropped_take();
// The next byte, or -1 when the ring is empty.
int usb_key_pop();

// The latest boot-keyboard report: modifier bits, reserved, six usage codes.
extern uint8_t usb_kbd_report[8];
// Usage codes that went down in any report since the runtime last took them (bit c % 8
// of byte c / 8; the modifiers as 0xE0 to 0xE7), so that a key pressed and let go
// between two frames is still a press.
extern uint8_t usb_kbd_downs[32];
// Notes the codes a new report puts down that the latest did not hold, then makes it
// the latest.
void usb_kbd_note_report(const uint8_t report[8]);

struct PointerState {
    uint8_t initialised;
    uint8_t buttons;  // bit 0 left, 1 right, 2 middle
    int32_t x, y;     // screen-area pixels
    int32_t wheel;    // accumulated until present takes it
};
extern PointerState pointer_state;

// Places the pointer at the screen-area centre the first time anyone looks at it.
void pointer_ensure_initialised(uint32_t screen_w, uint32_t screen_h);
// One boot-protocol mouse report: buttons, dx, dy and (with 4 bytes) the wheel.
void pointer_apply_report(const uint8_t* report, size_t len, uint32_t screen_w, uint32_t screen_h);

// Drains the controllers' event rings; skipped for controllers never started.
void usb_poll();
// True while a keyboard (kind 0) or mouse (kind 1) is attached.
bool usb_hid_attached(int kind);

}  // namespace board
