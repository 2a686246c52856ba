/*
 * Puts the window canvas on the screen with an animated arrow on top. A full present draws the
 * arrow into the canvas, copies the visible part to the framebuffer, then puts the covered pixels
 * back. When the canvas has not changed, only the arrow's fill is written, straight to the
 * framebuffer. Both paths finish by refilling the audio, even when no window exists.
 */
#include <algorithm>
#include <array>
#include <cstring>

#include "board/audio.h"
#include "board/framebuffer.h"
#include "kernel/start_picture.h"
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

// One canvas pixel hidden by the arrow. The array of 176 holds the whole 16 by 11 shape, so it
// cannot overflow.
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
            // A negative coordinate becomes a huge unsigned value, so one comparison per axis
            // clips both edges.
            if (static_cast<uint64_t>(x) >= surface.width || static_cast<uint64_t>(y) >= surface.height) continue;
            uint64_t index = static_cast<uint64_t>(y) * surface.stride + static_cast<uint64_t>(x);
            saved[n++] = Saved{index, surface.pixels.data()[index]};
            surface.pixels.data()[index] = k == 'O' ? kArrowOutline : fill;
        }
    }
    return n;
}

}  // namespace

// Walks the colour wheel once every 6 seconds, with each channel kept between 55 and 255. At 1500
// ms the hue is 90, so sector is 1 and f is 30; fall is 255 - 302 / 3 = 155, giving 0x9BFF37.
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

namespace {

// Stores n canvas pixels at (x, y) of the framebuffer in its format.
void put_span(const FramebufferInfo& fb, uint64_t x, uint64_t y, const uint32_t* src, uint64_t n) {
    // Margins are added here, so callers pass canvas coordinates. Depths other than 32, 24 and 16
    // write nothing.
    auto* dst = reinterpret_cast<uint8_t*>(fb.address + (fb.margin_y + y) * fb.pitch);
    if (fb.bpp == 32) {
        memcpy(dst + (fb.margin_x + x) * 4, src, n * 4);
    } else if (fb.bpp == 24) {
        uint8_t* d = dst + (fb.margin_x + x) * 3;
        for (uint64_t i = 0; i < n; i++) {
            d[3 * i] = static_cast<uint8_t>(src[i]);
            d[3 * i + 1] = static_cast<uint8_t>(src[i] >> 8);
            d[3 * i + 2] = static_cast<uint8_t>(src[i] >> 16);
        }
    } else if (fb.bpp == 16) {
        uint8_t* d = dst + (fb.margin_x + x) * 2;
        for (uint64_t i = 0; i < n; i++) {
            uint32_t p = src[i];
            // Keeps the top 5, 6 and 5 bits of red, green and blue. The outline 0x1A1423 becomes
            // 3, 5 and 4, packed as 0x18A4 and stored low byte first.
            uint16_t v = static_cast<uint16_t>((((p >> 16) & 255) >> 3) << 11 |
                                               (((p >> 8) & 255) >> 2) << 5 | ((p & 255) >> 3));
            d[2 * i] = static_cast<uint8_t>(v);
            d[2 * i + 1] = static_cast<uint8_t>(v >> 8);
        }
    }
}

// The part of the canvas the framebuffer shows: columns and rows from the top left.
struct Shown {
    uint64_t cols, rows;
};
Shown shown_area(const Surface& surface, const FramebufferInfo& fb) {
    // Leaving early when a margin reaches the screen size keeps the subtractions below from
    // wrapping. Zero columns tell callers to draw nothing.
    if (!fb.present || surface.width == 0 || fb.margin_x >= fb.width || fb.margin_y >= fb.height) return {0, 0};
    // Rows are also limited by the pixels the canvas really holds, so the copy never reads past
    // its buffer.
    return {std::min<uint64_t>(surface.width, fb.width - fb.margin_x),
            std::min<uint64_t>({surface.height, uint64_t{fb.height} - fb.margin_y, surface.pixels.size() / surface.stride})};
}

}  // namespace

void copy_to_framebuffer(const Surface& surface, const FramebufferInfo& fb) {
    Shown area = shown_area(surface, fb);
    if (area.cols == 0) return;
    start_picture_ensure();
    for (uint64_t r = 0; r < area.rows; r++) put_span(fb, 0, r, surface.pixels.data() + r * surface.stride, area.cols);
}

void present() {
    RunContext& run = run_context();
    WindowCanvas& c = run.window;
    if (c.exists) {
        // The pointer of the frame's input record: drawing polls nothing.
        MouseSnapshot m = run.input.mouse;
        std::array<Saved, 176> saved;
        // With a negative pointer position nothing is drawn, and a count of 0 leaves the unfilled
        // array unread.
        size_t n = (m.x >= 0 && m.y >= 0) ? draw_pointer(c.surface, m.x, m.y, saved) : 0;
        copy_to_framebuffer(c.surface, framebuffer_info);
        // The restore must follow the copy: the arrow then reaches the screen but does not stay in
        // the canvas, where the next frame would save it as picture.
        for (size_t i = 0; i < n; i++) c.surface.pixels.data()[saved[i].index] = saved[i].word;
    }
    board_audio_refill();
}

// Relies on an earlier full present having put this canvas and the arrow's outline on screen with
// the pointer in the same place. The canvas is not touched, so there is nothing to save or
// restore.
void present_unchanged() {
    RunContext& run = run_context();
    WindowCanvas& c = run.window;
    MouseSnapshot m = run.input.mouse;
    if (c.exists && m.x >= 0 && m.y >= 0) {
        // Only the pointer's fill changes: its hue turns with the clock.
        Shown area = shown_area(c.surface, framebuffer_info);
        uint32_t fill = pointer_fill(uptime_ms());
        for (int row = 0; row < 16; row++)
            for (int col = 0; col < 11; col++) {
                uint64_t x = static_cast<uint64_t>(m.x) + col, y = static_cast<uint64_t>(m.y) + row;
                if (kArrow[row][col] == 'F' && x < area.cols && y < area.rows) put_span(framebuffer_info, x, y, &fill, 1);
            }
    }
    board_audio_refill();
}

}  // namespace runtime
