#pragma once
#include <cstdint>

#include "gfx/canvas.h"

// The blend as it was first written, one channel at a time in scalar single precision:
// the reference the drawing routines' faster paths are compared against.
inline uint32_t old_blend_channel(float src, uint32_t d, float a) {
    float dst = (1.0f - a) * static_cast<float>(d);
    float v = src + dst;
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint32_t>(v);
}

inline uint32_t old_blend_pixel(uint32_t p, gfx::Rgb c, float a) {
    float r = static_cast<float>(c.r < 255 ? c.r : 255), g = static_cast<float>(c.g < 255 ? c.g : 255),
          b = static_cast<float>(c.b < 255 ? c.b : 255);
    return (old_blend_channel(a * r, (p >> 16) & 255, a) << 16) |
           (old_blend_channel(a * g, (p >> 8) & 255, a) << 8) | old_blend_channel(a * b, p & 255, a);
}
