#pragma once
#include <cstddef>
#include <cstdint>

namespace kernel {

// The framebuffer text console below the splash: 8x10-pixel cells from y = 224,
// remembered in text_grid (120 rows of 200 characters) so that it can scroll.
constexpr uint32_t kFbconCols = 200;
constexpr uint32_t kFbconRows = 120;
constexpr uint32_t kFbconTop = 224;
constexpr uint32_t kFbconText = 0xC8D0E0;
constexpr uint32_t kFbconBackground = 0x101018;

extern uint8_t (&text_grid)[kFbconRows * kFbconCols];
extern uint64_t fbcon_col;
extern uint64_t fbcon_row;

struct FbconGeometry {
    uint32_t columns;
    uint32_t rows;
    bool exists;  // room for at least one row and one column
};
// Recomputed from FramebufferInfo on every use.
FbconGeometry fbcon_geometry();

void fbcon_putc(uint8_t ch);
// fbcon_putc for each byte, with the same final picture.
void fbcon_write(const char* bytes, size_t len);
// Clears the console area and draws the grid's characters.
void fbcon_repaint();
void fbcon_scroll();
// Clears the console area and the grid, puts the cursor home and switches the mirror on.
void fbcon_reset();

}  // namespace kernel
