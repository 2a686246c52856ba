#pragma once
#include <gtest/gtest.h>

#include <random>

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

// The same random clip rectangle, reaching past a small canvas's edges, on two canvases.
inline void same_random_clip(gfx::WindowCanvas& a, gfx::WindowCanvas& b, std::mt19937& rng) {
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    a.pen.clip_on = b.pen.clip_on = 1;
    a.pen.clip_x0 = b.pen.clip_x0 = static_cast<int32_t>(uni(-10, 40));
    a.pen.clip_y0 = b.pen.clip_y0 = static_cast<int32_t>(uni(-10, 30));
    a.pen.clip_x1 = b.pen.clip_x1 = static_cast<int32_t>(uni(30, 110));
    a.pen.clip_y1 = b.pen.clip_y1 = static_cast<int32_t>(uni(20, 70));
}

// Two canvases with the same random pixels and, when asked, the same random clip.
inline void same_random_start(gfx::WindowCanvas& a, gfx::WindowCanvas& b, std::mt19937& rng, bool clip) {
    for (uint64_t i = 0; i < a.surface.pixels.size(); i++)
        a.surface.pixels.data()[i] = b.surface.pixels.data()[i] = static_cast<uint32_t>(rng()) & 0xFFFFFF;
    if (clip) same_random_clip(a, b, rng);
}

// Two canvases of one random size (40 to 99 by 30 to 79) with the same random pixels,
// for drawing the same things two ways: every third round with the same random clip,
// every tenth with rows longer than the surface is wide.
struct CanvasPair {
    gfx::WindowCanvas a, b;
};
inline CanvasPair random_canvas_pair(std::mt19937& rng, int round) {
    uint64_t w = 40 + rng() % 60, h = 30 + rng() % 50;
    CanvasPair p{make_canvas(w, h), make_canvas(w, h)};
    same_random_start(p.a, p.b, rng, round % 3 == 0);
    if (round % 10 == 9) p.a.surface.width = p.b.surface.width = w - 7;
    return p;
}
