#pragma once
#include <gtest/gtest.h>

#include "gfx/canvas.h"
#include "kernel/kernel_init.h"

// A black canvas of the given size with no clip and no theme.
inline WindowCanvas make_canvas(uint64_t w, uint64_t h) {
    kernel_ensure_init();
    WindowCanvas c;
    c.exists = true;
    c.open = 1;
    c.width = w;
    c.height = h;
    EXPECT_TRUE(c.pixels.allocate(w * h));
    return c;
}

inline uint32_t px(WindowCanvas& c, int x, int y) { return canvas_at(c, x, y); }

// Number of pixels different from `background`.
inline int count_not(WindowCanvas& c, uint32_t background = 0) {
    int n = 0;
    for (uint64_t i = 0; i < c.pixels.size(); i++) n += c.pixels.data()[i] != background;
    return n;
}
