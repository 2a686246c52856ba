#pragma once
// Row blends on the blend kernel of a lane type L (lanes.h), four pixels a step: the
// drawing routines take VectorLanes, the tests the plain form beside it.
#include <cstdint>
#include <cstring>

#include "gfx/canvas.h"

namespace gfx {

// blend_row of blend.unit(p, a), for a coverage unit_cover takes; four of the run's old
// colour cost no blend.
template <typename L>
void blend_row_lanes(uint32_t* row, int64_t n, const Blend& blend, float a) {
    if (n <= 0) return;
    uint32_t in = row[0], out = blend.unit<L>(in, a);
    int64_t i = 0;
    if (n >= 4) {
        const typename L::Colour colour = blend.lanes<L>();
        const typename L::Parts parts = L::parts(L::floats(a), colour);
        typename L::Words in4 = L::words(in), out4 = L::words(out);
        for (; i + 4 <= n; i += 4) {
            typename L::Words px = L::load(row + i);
            if (L::equal(px, in4)) {
                L::store(row + i, out4);
                continue;
            }
            typename L::Words done = L::blend(px, parts);
            L::store(row + i, done);
            // The run goes on from the last of the four.
            in = L::last(px), out = L::last(done);
            in4 = L::words(in), out4 = L::words(out);
        }
    }
    for (; i < n; i++) {
        uint32_t p = row[i];
        if (p != in) {
            in = p;
            out = blend.unit<L>(p, a);
        }
        row[i] = out;
    }
}

// The n pixels from out on, each blended by its own coverage byte from cover on (0 none,
// 255 full, over 255 between): full coverage stores the colour word, none leaves the
// pixel as it is, top byte and all. A glyph's row; inline in the glyph's loop, as a
// call a row costs the editor's text about a seventh more.
template <typename L>
[[gnu::always_inline]] inline void blend_cover_row(uint32_t* out, const uint8_t* cover, int64_t n, uint32_t word, const Blend& blend,
                            const typename L::Colour& colour) {
    int64_t j = 0;
    for (; j + 4 <= n; j += 4, out += 4) {
        uint32_t cover4;
        memcpy(&cover4, cover + j, 4);
        if (cover4 == 0) continue;
        typename L::Floats a = L::cover_bytes(cover4);
        typename L::Words px = L::load(out);
        L::store(out, L::keep_uncovered(L::blend(px, L::parts(a, colour)), px, a));
    }
    for (; j < n; j++, out++) {
        uint8_t c = cover[j];
        if (c == 0) continue;
        *out = c == 255 ? word : blend.unit<L>(*out, static_cast<float>(c) / 255.0f);
    }
}

}  // namespace gfx
