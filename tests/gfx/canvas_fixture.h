#pragma once
#include <gtest/gtest.h>

#include "gfx/canvas.h"
#include "kernel/kernel_init.h"

// A black canvas of the given size with no clip and no theme.
inline gfx::WindowCanvas make_canvas(uint64_t w, uint64_t h) {
    kernel::kernel_ensure_init();
    gfx::WindowCanvas c;
    c.exists = true;
    c.open = 1;
    EXPECT_TRUE(c.surface.allocate(w, h));
    return c;
}

inline uint32_t px(gfx::Surface& s, int x, int y) { return pixel_at(s, x, y); }

// Number of pixels different from `background`.
inline int count_not(const gfx::Surface& s, uint32_t background = 0) {
    int n = 0;
    for (uint64_t i = 0; i < s.pixels.size(); i++) n += s.pixels.data()[i] != background;
    return n;
}
