#pragma once
#include <cstdint>

namespace board {

// The display record, filled once by kernel_init and never changed afterwards.
struct FramebufferInfo {
    bool present;      // a framebuffer was allocated
    uint8_t bpp;       // 16, 24 or 32 are drawn
    uint32_t pitch;    // bytes per row
    uint32_t width;
    uint32_t height;
    uint32_t margin_x; // width / 48: overscan margin
    uint32_t margin_y; // height / 48
    uint64_t address;  // pixel (0, 0)
};

extern FramebufferInfo framebuffer_info;

// Board seam: asks the board for a framebuffer and fills `info` (present false on failure).
// rpi: the mailbox property call; host: a 1280x720, 32-bit buffer in memory.
void board_framebuffer_init(FramebufferInfo& info);

}  // namespace board
