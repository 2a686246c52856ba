#include <algorithm>
#include <array>
#include <cstring>

#include "board/audio.h"
#include "board/framebuffer.h"
#include "board/serial.h"
#include "board/usb_input.h"
#include "kernel/key_input.h"
#include "kernel/start_picture.h"
#include "kernel/serial_ring.h"
#include "net/dhcp.h"
#include "runtime/rt_table.h"
#include "runtime/run_context.h"
#include "runtime/window.h"

using namespace board;
using namespace kernel;
using namespace gfx;

namespace runtime {

namespace {

// The arrow pointer, tip at row 0, column 0: O outline, F fill.
constexpr const char* kArrow[16] = {
    "O..........", "OO.........", "OFO........", "OFFO.......", "OFFFO......", "OFFFFO.....",
    "OFFFFFO....", "OFFFFFFO...", "OFFFFFOOO..", "OFFFOO...O.", "OFFO......O", "OFO........",
    "OO.........", "O..........", "...........", "...........",
};
constexpr uint32_t kArrowOutline = 0x1A1423;

struct Saved {
    uint64_t index;
    uint32_t word;
};

// Draws the arrow at (px, py) into the canvas, noting every overwritten pixel.
size_t draw_pointer(Surface& surface, int64_t px, int64_t py, std::array<Saved, 176>& saved) {
    uint32_t fill = pointer_fill(uptime_ms());
    size_t n = 0;
    for (int row = 0; row < 16; row++) {
        for (int col = 0; col < 11; col++) {
            char k = kArrow[row][col];
            if (k == '.') continue;
            int64_t x = px + col, y = py + row;
            if (static_cast<uint64_t>(x) >= surface.width || static_cast<uint64_t>(y) >= surface.height) continue;
            uint64_t index = static_cast<uint64_t>(y) * surface.stride + static_cast<uint64_t>(x);
            saved[n++] = Saved{index, surface.pixels.data()[index]};
            surface.pixels.data()[index] = k == 'O' ? kArrowOutline : fill;
        }
    }
    return n;
}

}  // namespace

uint32_t pointer_fill(uint64_t ms) {
    uint32_t hue = static_cast<uint32_t>((ms % 6000) * 360 / 6000);
    uint32_t sector = hue / 60, f = hue % 60;
    uint32_t rise = 55 + (10 * f) / 3;
    uint32_t fall = 255 - (10 * f + 2) / 3;  // 255 - ceil(10 f / 3)
    uint32_t r, g, b;
    switch (sector) {
        case 0: r = 255, g = rise, b = 55; break;
        case 1: r = fall, g = 255, b = 55; break;
        case 2: r = 55, g = 255, b = rise; break;
        case 3: r = 55, g = fall, b = 255; break;
        case 4: r = rise, g = 55, b = 255; break;
        default: r = 255, g = 55, b = fall; break;
    }
    return (r << 16) | (g << 8) | b;
}

void copy_to_framebuffer(const Surface& surface, const FramebufferInfo& fb) {
    if (!fb.present || surface.width == 0 || fb.margin_x >= fb.width || fb.margin_y >= fb.height) return;
    start_picture_ensure();
    uint64_t cols = std::min<uint64_t>(surface.width, fb.width - fb.margin_x);
    uint64_t rows = std::min<uint64_t>(
        {surface.height, uint64_t{fb.height} - fb.margin_y, surface.pixels.size() / surface.stride});
    for (uint64_t r = 0; r < rows; r++) {
        const uint32_t* src = surface.pixels.data() + r * surface.stride;
        auto* dst = reinterpret_cast<uint8_t*>(fb.address + (fb.margin_y + r) * fb.pitch);
        if (fb.bpp == 32) {
            memcpy(dst + uint64_t{fb.margin_x} * 4, src, cols * 4);
        } else if (fb.bpp == 24) {
            uint8_t* d = dst + uint64_t{fb.margin_x} * 3;
            for (uint64_t i = 0; i < cols; i++) {
                d[3 * i] = static_cast<uint8_t>(src[i]);
                d[3 * i + 1] = static_cast<uint8_t>(src[i] >> 8);
                d[3 * i + 2] = static_cast<uint8_t>(src[i] >> 16);
            }
        } else if (fb.bpp == 16) {
            uint8_t* d = dst + uint64_t{fb.margin_x} * 2;
            for (uint64_t i = 0; i < cols; i++) {
                uint32_t p = src[i];
                uint16_t v = static_cast<uint16_t>((((p >> 16) & 255) >> 3) << 11 |
                                                   (((p >> 8) & 255) >> 2) << 5 | ((p & 255) >> 3));
                d[2 * i] = static_cast<uint8_t>(v);
                d[2 * i + 1] = static_cast<uint8_t>(v >> 8);
            }
        }
    }
}

void present() {
    usb_poll();
    net::dhcp_keep_idle();
    ScreenArea screen = screen_area();
    int64_t px = -10000, py = -10000;
    if (usb_hid_attached(1)) {
        pointer_ensure_initialised(screen.width, screen.height);
        px = pointer_state.x;
        py = pointer_state.y;
    }
    RunContext& run = run_context();
    WindowCanvas& c = run.window;
    if (c.exists) {
        std::array<Saved, 176> saved;
        size_t n = (px >= 0 && py >= 0) ? draw_pointer(c.surface, px, py, saved) : 0;
        copy_to_framebuffer(c.surface, framebuffer_info);
        for (size_t i = 0; i < n; i++) c.surface.pixels.data()[saved[i].index] = saved[i].word;
    }
    board_audio_refill();
    InputState& in = run.input;
    bool in_run = run.depth > 0;
    in.key_events.clear();
    board_serial_poll();
    for (int b; (b = next_key_byte()) >= 0;) key_byte(static_cast<uint8_t>(b));
    memcpy(in.prev_report, in.report, 8);
    usb_poll();
    memcpy(in.report, usb_kbd_report, 8);
    usb_poll();
    in.wheel = pointer_state.wheel;
    pointer_state.wheel = 0;
    if (in.quit_request && in_run && c.exists) c.open = 0;
    in.quit_request = 0;
}

}  // namespace runtime
