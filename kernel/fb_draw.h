#pragma once
#include <cstdint>

namespace kernel {

// Direct drawing into the framebuffer of FramebufferInfo. Coordinates are relative to
// the overscan margins and clipped at the framebuffer's edges; colours are 0xRRGGBB.
// Nothing is drawn without a framebuffer or at an unsupported depth.

// The integer size of one glyph pixel for fb_draw_char (0 and 1 both mean 1).
extern uint32_t glyph_scale;

void fb_fill_rect(uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t colour);
// One 8x8 glyph (blank for bytes outside 32..126), background pixels included.
void fb_draw_char(uint32_t x, uint32_t y, uint8_t ch, uint32_t fg, uint32_t bg);

// Moves the rows [from_y, from_y + h) of the screen area's first w pixels up to to_y
// (to_y < from_y), clipped like the drawers.
void fb_move_up(uint32_t to_y, uint32_t from_y, uint32_t w, uint32_t h);

// The screen area inside the margins (0 without a framebuffer).
uint32_t fb_visible_width();
uint32_t fb_visible_height();

}  // namespace kernel
