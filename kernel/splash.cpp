#include "kernel/splash.h"

#include <cstring>

#include "base/theme.h"
#include "board/framebuffer.h"
#include "kernel/board.h"
#include "kernel/fb_draw.h"
#include "kernel/print.h"

using namespace base;
using namespace board;

namespace kernel {

namespace {
constexpr uint32_t kPage = 0x141420;

void draw_text(const char* text, size_t n, uint32_t y, uint32_t fg, uint32_t bg) {
    uint32_t step = 8 * (glyph_scale ? glyph_scale : 1);
    for (size_t i = 0; i < n; i++)
        fb_draw_char(28 + step * static_cast<uint32_t>(i), y, static_cast<uint8_t>(text[i]), fg, bg);
}
void draw_text(const char* text, uint32_t y, uint32_t fg, uint32_t bg) { draw_text(text, strlen(text), y, fg, bg); }

size_t append(char* buf, size_t at, size_t cap, const char* s) {
    size_t n = strlen(s);
    if (n > cap - at) n = cap - at;
    memcpy(buf + at, s, n);
    return at + n;
}
}  // namespace

void boot_splash() {
    const FramebufferInfo& fb = framebuffer_info;
    if (!fb.present) return;
    fb_fill_rect(0, 0, fb_visible_width(), fb_visible_height(), kPage);
    fb_fill_rect(0, 0, fb.width, 64, kTitleBarColour);
    glyph_scale = 3;
    draw_text("VeskOS", 20, 0xFFFFFF, kTitleBarColour);
    glyph_scale = 2;
    draw_text("Welcome -- first boot", 104, 0xFFFFFF, kPage);
    glyph_scale = 1;
    draw_text("a from-scratch OS written in Vesk", 152, 0xC8C8D8, kPage);
    draw_text(board_name(board_kind), 176, 0x66CCFF, kPage);

    char line[56];
    size_t n = append(line, 0, sizeof line, "display: ");
    n += u32_to_decimal(line + n, sizeof line - n, fb.width);
    n = append(line, n, sizeof line, " x ");
    n += u32_to_decimal(line + n, sizeof line - n, fb.height);
    n = append(line, n, sizeof line, "  (auto-detected)");
    draw_text(line, n, 200, 0xC8C8D8, kPage);
    glyph_scale = 1;
}

}  // namespace kernel
