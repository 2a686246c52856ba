#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/canvas.h"

namespace board {
struct FramebufferInfo;
}

namespace runtime {

// The program window (gfx/canvas.h holds the record), present and the input of a frame.

struct MouseSnapshot {
    int32_t x, y;
    uint8_t buttons;
};
inline constexpr MouseSnapshot kNoMouse{-10000, -10000, 0};

// The frame's input record, filled once a frame by input_frame; everything after reads
// it and nothing else.
struct InputState {
    std::vector<std::string_view> key_events;  // names of this frame, in order (static texts)
    std::string text;                          // typed text until text_get/text_poll
    uint8_t report[8] = {};                    // the keyboard report at the frame's start
    uint8_t downs[32] = {};                    // usage codes that went down since the last frame
    MouseSnapshot mouse = kNoMouse;
    int32_t wheel = 0;
    uint8_t esc_state = 0;  // 0 normal, 1 after ESC, 2 after ESC "["
    bool after_cr = false;  // the last byte was CR: a LF right after it ends no second line
    uint8_t quit_request = 0;
    uint64_t polls = 0;  // input polls so far: one a frame
};

// The framebuffer less its margins (0 x 0 without one).
struct ScreenArea {
    uint32_t width, height;
};
ScreenArea screen_area();

// Opens (or reopens) the window: the screen area with a framebuffer, else w x h with
// values below 1 taken as 1. False, leaving the old window, when the canvas cannot be had.
bool open_window(double w, double h);
// Draws the pointer, shows the canvas and feeds the audio.
void present();
// For a frame that drew nothing new: the screen as present() would leave it for the
// unchanged canvas (the pointer's hue follows the clock), and the audio fed.
void present_unchanged();
// The frame's one input step: polls the serial line and USB (on the host also the
// window's events) once, and fills the input record: key events and typed text in
// order, up to and including the first Enter or Ctrl+Q (later bytes wait for the next
// frame, so each line reaches its reader as its own), the keyboard report and the keys that went
// down since the last step, the pointer, its buttons and the wheel.
void input_frame();
// The pointer of the frame's record.
MouseSnapshot mouse_state();

struct KeyCodes {
    uint8_t count;
    uint8_t code[2];
};
// HID usage codes of a lower-case key name (none, one or two).
KeyCodes key_code_by_name(std::string_view name);
bool key_down(std::string_view name);
bool key_pressed(std::string_view name);

// The key-byte machine: one serial or USB key byte into events and typed text; true
// when the byte ends the frame's share of input: Enter, and Ctrl+Q, after which what was
// typed belongs to whatever comes next (the console, when it ends the editor).
bool key_byte(uint8_t byte);
// Takes the typed text, leaving the buffer empty.
std::string text_take();

// The pointer's fill colour at a given uptime (one hue turn every 6 seconds).
uint32_t pointer_fill(uint64_t ms);
// Copies canvas rows to a framebuffer of 16, 24 or 32 bits per pixel.
void copy_to_framebuffer(const gfx::Surface& surface, const board::FramebufferInfo& fb);

}  // namespace runtime
