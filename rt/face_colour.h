#pragma once
// The shaded colour a queued face's record holds.
#include <algorithm>
#include <cstdint>

#include "rt/core.h"

namespace rt {

// c_rgb(r, g, b) + 0.0 (a record holds no -0), without the call: each channel clamped
// to 0..255 and truncated is its floor there, and the packed sum is a whole number
// below 2^24 either way. A NaN channel goes to c_rgb.
inline double face_rgb(double r, double g, double b) {
    double any = r + g + b;
    if (any != any) return c_rgb(r, g, b) + 0.0;
    auto channel = [](double v) { return static_cast<int32_t>(std::min(std::max(v, 0.0), 255.0)); };
    return static_cast<double>(channel(r) * 65536 + channel(g) * 256 + channel(b));
}

}  // namespace rt
