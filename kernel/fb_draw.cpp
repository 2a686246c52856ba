/*
 * Draws rectangles and glyphs and moves rows directly in framebuffer memory, taking the geometry
 * from framebuffer_info on each call. The public drawing functions call start_picture_ensure
 * first, then add the margins to their coordinates and clip at the right and bottom edges. Pixels
 * of 2, 3 and 4 bytes are supported; at other depths the functions return without writing pixels.
 */
#include "kernel/fb_draw.h"

#include <algorithm>
#include <cstring>

#include "board/framebuffer.h"
#include "kernel/font8x8.h"
#include "kernel/start_picture.h"

using namespace board;

namespace kernel {

uint32_t glyph_scale = 1;

namespace {

void put_pixel(uint8_t* p, uint32_t bytes, uint32_t c) {
    switch (bytes) {
        case 4: *reinterpret_cast<uint32_t*>(p) = c & 0xFFFFFF; break;
        // Lowest byte first, so blue comes first in memory.
        case 3:
            p[0] = static_cast<uint8_t>(c);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c >> 16);
            break;
        // Keeps the top 5 bits of red, 6 of green and 5 of blue: 0xFF8000 becomes 0xF800 | 0x0400
        // = 0xFC00.
        case 2:
            *reinterpret_cast<uint16_t*>(p) =
                static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
            break;
        default: break;
    }
}

// Fills [px, px + w) x [py, py + h) in framebuffer pixels, clipped; 64-bit sums so
// that huge coordinates clip instead of wrapping onto the screen.
void fill_pixels(uint64_t px, uint64_t py, uint64_t w, uint64_t h, uint32_t colour) {
    const FramebufferInfo& fb = framebuffer_info;
    uint32_t bytes = fb.bpp / 8u;
    if (!fb.present || bytes < 2 || bytes > 4 || px >= fb.width || py >= fb.height) return;
    // px is below the width here, so the subtraction cannot wrap: 100 pixels from px = 1000 in a
    // 1024-pixel row become 24.
    if (w > fb.width - px) w = fb.width - px;
    if (h > fb.height - py) h = fb.height - py;
    for (uint64_t row = py; row < py + h; row++) {
        auto* p = reinterpret_cast<uint8_t*>(fb.address + row * fb.pitch + px * bytes);
        for (uint64_t i = 0; i < w; i++, p += bytes) put_pixel(p, bytes, colour);
    }
}

// Stops at 0, so margins wider than the screen give an empty area rather than a huge wrapped size.
uint32_t clamp_sub(uint32_t a, uint32_t b) { return a > b ? a - b : 0; }

}  // namespace

void fb_fill_rect(uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t colour) {
    start_picture_ensure();
    const FramebufferInfo& fb = framebuffer_info;
    fill_pixels(uint64_t{x} + fb.margin_x, uint64_t{y} + fb.margin_y, w, h, colour);
}

void fb_draw_char(uint32_t x, uint32_t y, uint8_t ch, uint32_t fg, uint32_t bg) {
    start_picture_ensure();
    const FramebufferInfo& fb = framebuffer_info;
    uint32_t bytes = fb.bpp / 8u;
    if (!fb.present || bytes < 2 || bytes > 4) return;
    const uint8_t* glyph = font8x8_glyph(ch);
    uint64_t s = glyph_scale ? glyph_scale : 1;
    uint64_t x0 = uint64_t{x} + fb.margin_x, y0 = uint64_t{y} + fb.margin_y;
    if (x0 >= fb.width) return;
    uint64_t w = std::min<uint64_t>(8 * s, fb.width - x0);  // a cell crossing the edge is cut
    for (uint64_t gy = 0; gy < 8 * s; gy++) {
        uint64_t row = y0 + gy;
        // Rows run downwards, so once one is past the bottom edge the rest are too.
        if (row >= fb.height) return;
        // Each glyph row is repeated s times: at s = 2, screen rows 6 and 7 both use glyph byte 3.
        uint8_t bits = glyph[gy / s];
        auto* p = reinterpret_cast<uint8_t*>(fb.address + row * fb.pitch + x0 * bytes);
        for (uint64_t i = 0; i < w; i++, p += bytes) put_pixel(p, bytes, (bits >> (i / s)) & 1 ? fg : bg);
    }
}

void fb_move_up(uint32_t to_y, uint32_t from_y, uint32_t w, uint32_t h) {
    start_picture_ensure();
    const FramebufferInfo& fb = framebuffer_info;
    uint32_t bytes = fb.bpp / 8u;
    uint64_t px = fb.margin_x, src = uint64_t{from_y} + fb.margin_y, dst = uint64_t{to_y} + fb.margin_y;
    // The destination must lie above the source: rows are copied from the top down, so each source
    // row is read before a later copy overwrites it.
    if (!fb.present || bytes < 2 || bytes > 4 || dst >= src || px >= fb.width || src >= fb.height) return;
    uint64_t len = std::min<uint64_t>(w, fb.width - px) * bytes;
    // Clipping the source rows is enough, because the destination rows are higher up.
    uint64_t rows = std::min<uint64_t>(h, fb.height - src);
    for (uint64_t r = 0; r < rows; r++) {
        auto* d = reinterpret_cast<uint8_t*>(fb.address + (dst + r) * fb.pitch + px * bytes);
        auto* s = reinterpret_cast<const uint8_t*>(fb.address + (src + r) * fb.pitch + px * bytes);
        memcpy(d, s, len);
    }
}

uint32_t fb_visible_width() {
    const FramebufferInfo& fb = framebuffer_info;
    return fb.present ? clamp_sub(fb.width, 2 * fb.margin_x) : 0;
}

uint32_t fb_visible_height() {
    const FramebufferInfo& fb = framebuffer_info;
    return fb.present ? clamp_sub(fb.height, 2 * fb.margin_y) : 0;
}

}  // namespace kernel
