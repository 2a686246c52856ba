#include "kernel/fbcon.h"

#include <algorithm>
#include <cstring>

#include "board/framebuffer.h"
#include "kernel/console.h"
#include "kernel/fb_draw.h"
#include "kernel/start_picture.h"

using namespace board;

namespace kernel {

namespace {
// The image starts with a blank grid, not zeros (which draw as nothing at all). Filled
// at compile time: a grid cleared by a constructor costs every host process that never
// draws its pages.
struct BlankGrid {
    uint8_t cells[kFbconRows * kFbconCols];
    constexpr BlankGrid() : cells() {
        for (uint8_t& c : cells) c = ' ';
    }
};
constinit BlankGrid blank_grid;
}  // namespace

uint8_t (&text_grid)[kFbconRows * kFbconCols] = blank_grid.cells;
uint64_t fbcon_col = 0;
uint64_t fbcon_row = 0;

namespace {
// While set, the grid and cursor change but nothing is drawn until the next repaint.
bool deferred = false;

// Only the grid changes: a repaint comes later, or the start-up picture draws it.
bool holding() { return deferred || start_picture_pending; }

uint8_t& cell(uint64_t c, uint64_t r) { return text_grid[r * kFbconCols + c]; }

void draw_cell(uint64_t c, uint64_t r, uint8_t ch) {
    if (holding()) return;
    fb_draw_char(static_cast<uint32_t>(8 + 8 * c), static_cast<uint32_t>(kFbconTop + 10 * r), ch, kFbconText,
                 kFbconBackground);
}

void clear_area() {
    uint32_t h = fb_visible_height();
    fb_fill_rect(0, kFbconTop, fb_visible_width(), h > kFbconTop ? h - kFbconTop : 0, kFbconBackground);
}
}  // namespace

FbconGeometry fbcon_geometry() {
    uint32_t w = fb_visible_width();
    uint32_t h = fb_visible_height();
    FbconGeometry g{};
    g.columns = w <= 16 ? 0 : std::min((w - 16) / 8, kFbconCols);
    g.rows = h < kFbconTop ? 0 : std::min((h - kFbconTop) / 10, kFbconRows);
    g.exists = h >= 235 && g.columns > 0;
    return g;
}

void fbcon_scroll() {
    uint32_t h = fb_visible_height();
    if (!framebuffer_info.present || h < 235) return;
    FbconGeometry g = fbcon_geometry();
    if (h - kFbconTop >= 20) {
        for (uint32_t r = 1; r < g.rows; r++) memcpy(&cell(0, r - 1), &cell(0, r), g.columns);
    }
    if (g.columns == 0) {
        if (!holding()) clear_area();
        return;
    }
    memset(&cell(0, g.rows - 1), ' ', g.columns);
    if (holding()) return;
    // The console area shows exactly the grid, so moving its pixels up one row gives the
    // same picture as clearing it and redrawing every character, at a fraction of the
    // cost: a long log scrolls once per line.
    uint32_t w = fb_visible_width();
    fb_move_up(kFbconTop, kFbconTop + 10, w, 10 * (g.rows - 1));
    fb_fill_rect(0, kFbconTop + 10 * (g.rows - 1), w, h - kFbconTop - 10 * (g.rows - 1), kFbconBackground);
}

void fbcon_putc(uint8_t ch) {
    if (!framebuffer_info.present || !fbcon_active) return;
    FbconGeometry g = fbcon_geometry();
    if (!g.exists) return;
    if (ch == 8) {
        if (fbcon_col > 0) {
            fbcon_col--;
            cell(fbcon_col, fbcon_row) = ' ';
            draw_cell(fbcon_col, fbcon_row, ' ');
        }
    } else if (ch == '\r') {
        fbcon_col = 0;
    } else if (ch == '\n') {
        fbcon_col = 0;
        fbcon_row++;
    } else if (ch >= 32 && ch <= 126) {
        if (fbcon_col >= g.columns) {
            fbcon_col = 0;
            fbcon_row++;
        }
        if (fbcon_row >= g.rows) {
            fbcon_scroll();
            fbcon_row = g.rows - 1;
        }
        cell(fbcon_col, fbcon_row) = ch;
        draw_cell(fbcon_col, fbcon_row, ch);
        fbcon_col++;
    }
    if (fbcon_row >= g.rows) {
        fbcon_scroll();
        fbcon_row = g.rows - 1;
    }
}

void fbcon_reset() {
    if (!start_picture_pending) clear_area();
    memset(text_grid, ' ', sizeof text_grid);
    fbcon_col = 0;
    fbcon_row = 0;
    fbcon_active = true;
}

void fbcon_repaint() {
    FbconGeometry g = fbcon_geometry();
    if (!g.exists || start_picture_pending) return;
    clear_area();
    for (uint32_t r = 0; r < g.rows; r++) {
        for (uint32_t c = 0; c < g.columns; c++) {
            if (cell(c, r) != ' ') draw_cell(c, r, cell(c, r));
        }
    }
}

void fbcon_write(const char* bytes, size_t len) {
    // A long text scrolls many times: update the grid alone and draw the end result once.
    deferred = len > kFbconCols;
    for (size_t i = 0; i < len; i++) fbcon_putc(static_cast<uint8_t>(bytes[i]));
    if (deferred) {
        deferred = false;
        if (framebuffer_info.present && fbcon_active) fbcon_repaint();
    }
}

}  // namespace kernel
