#pragma once
#include <cstdint>
#include <cstring>

#include "base/f64_int.h"
#include "gfx/lanes.h"

namespace gfx {

// Surfaces, pens, the program window's canvas and the helpers every drawing routine
// shares: the drawing area, colour numbers to components (with the theme remap) and
// the single-precision coverage blend.

// Pixel words on the kernel heap. Copying copies the pixels, so a copied surface
// stays valid while the original is drawn on.
class PixelArray {
public:
    PixelArray() = default;
    ~PixelArray();
    PixelArray(const PixelArray& other);
    PixelArray& operator=(const PixelArray& other);
    PixelArray(PixelArray&& other) noexcept;
    PixelArray& operator=(PixelArray&& other) noexcept;

    // Replaces the contents with `count` zero words; false (and empty) when the heap
    // cannot supply them.
    bool allocate(uint64_t count);
    void release();

    uint32_t* data() { return words_; }
    const uint32_t* data() const { return words_; }
    uint64_t size() const { return count_; }

private:
    uint32_t* words_ = nullptr;
    uint64_t count_ = 0;
};

// Pixels to draw into: 0x00RRGGBB words, `stride` words from one row to the next.
struct Surface {
    PixelArray pixels;
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t stride = 0;
    // Replaces the pixels with w x h black ones (stride w); false, leaving the surface
    // as it was, when the size overflows or the heap cannot supply it.
    bool allocate(uint64_t w, uint64_t h);
};

// How drawing is done: the colour word of the draw_ family, the clip rectangle and
// the theme remap of colour numbers.
struct Pen {
    uint32_t colour = 0x00FFFFFF;
    uint32_t clip_on = 0;
    int32_t clip_x0 = 0, clip_y0 = 0, clip_x1 = 0, clip_y1 = 0;  // half-open
    uint8_t theme = 0;
};

// A program's window: one surface and the pen the builtins draw with.
struct WindowCanvas {
    bool exists = false;  // false until the first open_window
    uint8_t open = 0;
    Surface surface;
    Pen pen;
};

struct DrawArea {
    int32_t l, t, r, b;
    bool empty() const { return l >= r || t >= b; }
    bool contains(int64_t x, int64_t y) const { return x >= l && x < r && y >= t && y < b; }
};
// Inline: the small shapes work it out once a call.
inline DrawArea drawing_area(const Surface& surface, const Pen& pen) {
    int32_t w = surface.width > INT32_MAX ? INT32_MAX : static_cast<int32_t>(surface.width);
    int32_t h = surface.height > INT32_MAX ? INT32_MAX : static_cast<int32_t>(surface.height);
    if (!pen.clip_on) return DrawArea{0, 0, w, h};
    return DrawArea{pen.clip_x0 > 0 ? pen.clip_x0 : 0, pen.clip_y0 > 0 ? pen.clip_y0 : 0,
                    pen.clip_x1 < w ? pen.clip_x1 : w, pen.clip_y1 < h ? pen.clip_y1 : h};
}

struct Rgb {
    uint32_t r, g, b;
};

// A colour number to components: the low 24 bits of values below 2^32, white from 2^32
// up, black for zero, negative and NaN; remapped while the pen's theme flag is set.
// The same without the theme remap.
inline Rgb color_components(double colour) {
    uint32_t u = base::f64_to_int<uint32_t>(colour);
    return Rgb{(u >> 16) & 255, (u >> 8) & 255, u & 255};
}
// The remap alone: the components as they are when no theme colour matches.
Rgb theme_rgb(Rgb rgb);
inline Rgb color_to_rgb(const Pen& pen, double colour) {
    Rgb rgb = color_components(colour);
    return pen.theme ? theme_rgb(rgb) : rgb;
}
inline uint32_t rgb_word(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

// One channel of the blend, blend_sum of the colour's channel and the old value,
// truncated toward zero into 0..255.
inline uint32_t blend_channel_of(float a, float c, uint32_t d) {
    float v = blend_sum(a, c, static_cast<float>(d));
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint32_t>(v);
}

// The blend for one colour whose pixels take differing coverage (an anti-aliased line):
// the channels are limited and converted once, each pixel then costs the arithmetic only.
struct Blend {
    float r, g, b;
    explicit Blend(Rgb c)
        : r(static_cast<float>(c.r < 255 ? c.r : 255)), g(static_cast<float>(c.g < 255 ? c.g : 255)),
          b(static_cast<float>(c.b < 255 ? c.b : 255)) {}
    uint32_t operator()(uint32_t p, float a) const {
        return (blend_channel_of(a, r, (p >> 16) & 255) << 16) | (blend_channel_of(a, g, (p >> 8) & 255) << 8) |
               blend_channel_of(a, b, p & 255);
    }
    // The same for a coverage in 0..1, which the caller has checked: both products are then
    // at least 0 and their sum, rounding and all, below 256, so truncation alone gives the
    // limited channel. On the blend kernel of lane type L (lanes.h).
    template <typename L = VectorLanes>
    uint32_t unit(uint32_t p, float a) const {
        return L::blend_one(p, a, r, g, b);
    }
    // The colour in every lane of L, for L::blend.
    template <typename L = VectorLanes>
    typename L::Colour lanes() const {
        return typename L::Colour(r, g, b);
    }
};

// True for a coverage Blend::unit takes (NaN is not).
inline bool unit_cover(float a) { return a >= 0.0f && a <= 1.0f; }

// new = a * min(c, 255) + (1 - a) * d per channel in single precision, truncated
// toward zero and limited to 0..255.
inline uint32_t blend_pixel(uint32_t pixel, uint32_t r, uint32_t g, uint32_t b, float a) {
    return Blend(Rgb{r, g, b})(pixel, a);
}

// blend_pixel for one colour and coverage as three lookups: each output channel depends
// only on the old one, so tables built with the same float blend give identical pixels.
struct BlendTable {
    uint32_t red[256], green[256], blue[256];
    BlendTable(Rgb rgb, float alpha);
    uint32_t operator()(uint32_t p) const { return red[(p >> 16) & 255] | green[(p >> 8) & 255] | blue[p & 255]; }
};

// n copies of the colour word from row on; four pixels a store, which the host build
// does not vectorise by itself. Inline: a triangle's rows are a few pixels each.
inline void fill_row(uint32_t* row, int32_t n, uint32_t word) {
    typedef uint32_t Quad __attribute__((vector_size(16)));
    const Quad quad = {word, word, word, word};
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) memcpy(row + i, &quad, sizeof quad);
    for (; i < n; i++) row[i] = word;
}

// n >= 1 copies of the colour word: four pixels a store, the first and the last four
// (overlapping when n < 8), then the next four in from each end (up to 16), before the
// rest, as a small triangle's rows are a few pixels each.
inline void fill_short(uint32_t* p, int64_t n, uint32_t word) {
    typedef uint32_t Quad __attribute__((vector_size(16)));
    const Quad quad = {word, word, word, word};
    if (n >= 4) {
        memcpy(p, &quad, sizeof quad);
        memcpy(p + n - 4, &quad, sizeof quad);
        if (n > 8) {
            memcpy(p + 4, &quad, sizeof quad);
            memcpy(p + n - 8, &quad, sizeof quad);
            if (n > 16) {
                uint32_t *q = p + 8, *end = p + n - 8;
                do {
                    memcpy(q, &quad, sizeof quad);
                    q += 4;
                } while (q < end);
            }
        }
        return;
    }
    // One to three: the first, the middle and the last, with no branch on which.
    p[0] = word;
    p[n >> 1] = word;
    p[n - 1] = word;
}

// Each of the n pixels from row on replaced by blend(old pixel), a pure function of it:
// a run of one old colour (a panel's plain background) costs one blend.
template <typename BlendFn>
inline void blend_row(uint32_t* row, int64_t n, BlendFn blend) {
    if (n <= 0) return;
    uint32_t in = row[0], out = blend(in);
    for (int64_t i = 0; i < n; i++) {
        uint32_t p = row[i];
        if (p != in) {
            in = p;
            out = blend(p);
        }
        row[i] = out;
    }
}

// blend_row of blend.unit(p, a), for a coverage unit_cover takes: blend_row_lanes on the
// build's vector unit.
void blend_row_unit(uint32_t* row, int64_t n, const Blend& blend, float a);

// Fills [x0, x1) x [y0, y1) cut to the drawing area: stored outright when
// alpha >= 0.999f, blended otherwise.
void fill_rect_alpha(Surface& surface, const Pen& pen, int32_t x0, int32_t y0, int32_t x1,
                     int32_t y1, Rgb rgb, float alpha);

// Pixel (x, y); the caller has checked it lies inside the surface.
inline uint32_t& pixel_at(Surface& surface, int64_t x, int64_t y) {
    return surface.pixels.data()[static_cast<uint64_t>(y) * surface.stride + static_cast<uint64_t>(x)];
}

}  // namespace gfx
