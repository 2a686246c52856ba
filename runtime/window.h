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

// Per-frame input left by present.
struct InputState {
    std::vector<std::string_view> key_events;  // names of the latest frame (static texts)
    std::string text;                          // typed text until text_get/text_poll
    uint8_t report[8] = {};
    uint8_t prev_report[8] = {};
    int32_t wheel = 0;
    uint8_t esc_state = 0;  // 0 normal, 1 after ESC, 2 after ESC "["
    uint8_t quit_request = 0;
};

// The framebuffer less its margins (0 x 0 without one).
struct ScreenArea {
    uint32_t width, height;
};
ScreenArea screen_area();

// Opens (or reopens) the window: the screen area with a framebuffer, else w x h with
// values below 1 taken as 1. False, leaving the old window, when the canvas cannot be had.
bool open_window(double w, double h);
// Draws the pointer, shows the canvas, samples the frame's input.
void present();

struct MouseSnapshot {
    int32_t x, y;
    uint8_t buttons;
};
MouseSnapshot mouse_state();

struct KeyCodes {
    uint8_t count;
    uint8_t code[2];
};
// HID usage codes of a lower-case key name (none, one or two).
KeyCodes key_code_by_name(std::string_view name);
bool key_down(std::string_view name);
bool key_pressed(std::string_view name);

// The key-byte machine: one serial or USB key byte into events and typed text.
void key_byte(uint8_t byte);
// Takes the typed text, leaving the buffer empty.
std::string text_take();

// The pointer's fill colour at a given uptime (one hue turn every 6 seconds).
uint32_t pointer_fill(uint64_t ms);
// Copies canvas rows to a framebuffer of 16, 24 or 32 bits per pixel.
void copy_to_framebuffer(const gfx::Surface& surface, const board::FramebufferInfo& fb);

}  // namespace runtime
