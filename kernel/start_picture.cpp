#include "kernel/start_picture.h"

#include <array>
#include <cstring>

#include "board/framebuffer.h"
#include "kernel/console.h"
#include "kernel/fb_draw.h"
#include "kernel/fbcon.h"
#include "kernel/splash.h"

using namespace board;

namespace kernel {

bool start_picture_pending = false;

namespace {
bool draw_later = false;
constexpr std::array<uint8_t, kFbconCols> kBlankRow = [] {
    std::array<uint8_t, kFbconCols> row{};
    row.fill(' ');
    return row;
}();
}  // namespace

void start_picture_later() { draw_later = true; }

void start_picture_start() {
    if (!framebuffer_info.present) return;
    if (!draw_later) {
        boot_splash();
        fbcon_reset();
        return;
    }
    // fbcon_reset without its drawing: the grid is what the console area will show.
    start_picture_pending = true;
    // Blank already in a fresh host process: writing only what differs spares it the
    // page faults of rewriting untouched pages.
    for (uint64_t r = 0; r < kFbconRows; r++) {
        uint8_t* row = text_grid + r * kFbconCols;
        if (memcmp(row, kBlankRow.data(), kFbconCols) != 0) memset(row, ' ', kFbconCols);
    }
    fbcon_col = 0;
    fbcon_row = 0;
    fbcon_active = true;
}

void start_picture_draw_pending() {
    start_picture_pending = false;  // first: the drawers below come back here
    uint32_t scale = glyph_scale;
    boot_splash();
    fbcon_repaint();
    glyph_scale = scale;
}

}  // namespace kernel
