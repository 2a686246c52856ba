#pragma once
#include <cstdint>
#include <cstring>

#include "base/f64_int.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// One channel of the blend: the colour's part (a times the channel, made ready by the
// caller) plus (1 - a) times the old value, truncated toward zero into 0..255. Two
// products and one sum: the build forbids contracting them into a fused multiply-add.
inline uint32_t blend_channel_of(float src, uint32_t d, float a) {
    float dst = (1.0f - a) * static_cast<float>(d);
    float v = src + dst;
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
        return (blend_channel_of(a * r, (p >> 16) & 255, a) << 16) |
               (blend_channel_of(a * g, (p >> 8) & 255, a) << 8) | blend_channel_of(a * b, p & 255, a);
    }
    // The same for a coverage in 0..1, which the caller has checked: both products are then
    // at least 0 and their sum, rounding and all, below 256, so truncation alone gives the
    // limited channel.
    uint32_t unit(uint32_t p, float a) const {
#if defined(__SSE2__)
        // The three channels side by side in one register, each lane the same single-
        // precision steps as unit_each takes.
        const __m128i zero = _mm_setzero_si128();
        __m128i old = _mm_cvtsi32_si128(static_cast<int32_t>(p & 0xFFFFFF));
        __m128 d = _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(old, zero), zero));
        __m128 v = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(a), _mm_setr_ps(b, g, r, 0.0f)),
                              _mm_mul_ps(_mm_set1_ps(1.0f - a), d));
        __m128i t = _mm_cvttps_epi32(v);
        t = _mm_packs_epi32(t, t);
        return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(t, t)));
#else
        return unit_each(p, a);
#endif
    }
    // unit for two pixels at once, as two calls of unit would give them.
    void unit2(uint32_t& p0, float a0, uint32_t& p1, float a1) const {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        uint64_t both = (uint64_t{p1 & 0xFFFFFF} << 32) | (p0 & 0xFFFFFF);
        __m128i wide = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<int64_t>(both)), zero);
        __m128 d0 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(wide, zero));
        __m128 d1 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(wide, zero));
        __m128 c = _mm_setr_ps(b, g, r, 0.0f);
        __m128 v0 = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(a0), c), _mm_mul_ps(_mm_set1_ps(1.0f - a0), d0));
        __m128 v1 = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(a1), c), _mm_mul_ps(_mm_set1_ps(1.0f - a1), d1));
        __m128i t = _mm_packs_epi32(_mm_cvttps_epi32(v0), _mm_cvttps_epi32(v1));
        uint64_t out = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(t, t)));
        p0 = static_cast<uint32_t>(out);
        p1 = static_cast<uint32_t>(out >> 32);
#else
        p0 = unit(p0, a0);
        p1 = unit(p1, a1);
#endif
    }
    // unit one channel at a time.
    uint32_t unit_each(uint32_t p, float a) const {
        float keep = 1.0f - a;
        uint32_t nr = static_cast<uint32_t>(static_cast<int32_t>(a * r + keep * static_cast<float>((p >> 16) & 255)));
        uint32_t ng = static_cast<uint32_t>(static_cast<int32_t>(a * g + keep * static_cast<float>((p >> 8) & 255)));
        uint32_t nb = static_cast<uint32_t>(static_cast<int32_t>(a * b + keep * static_cast<float>(p & 255)));
        return nr << 16 | ng << 8 | nb;
    }
};

// True for a coverage Blend::unit takes (NaN is not).
inline bool unit_cover(float a) { return a >= 0.0f && a <= 1.0f; }

// new = a * min(c, 255) + (1 - a) * d per channel in single precision, truncated
// toward zero and limited to 0..255.
inline uint32_t blend_pixel(uint32_t pixel, uint32_t r, uint32_t g, uint32_t b, float a) {
    return Blend(Rgb{r, g, b})(pixel, a);
}

#if defined(__SSE2__)
// A colour's channels, each in every lane, for blend_lanes.
struct LaneColour {
    __m128 r, g, b;
    explicit LaneColour(const Blend& blend)
        : r(_mm_set1_ps(blend.r)), g(_mm_set1_ps(blend.g)), b(_mm_set1_ps(blend.b)) {}
};

// Blend::unit of four pixels at once, one a lane, each by its own lane's coverage (in
// 0..1) and in the same single-precision steps; a lane of zero coverage keeps its pixel
// whole, top byte and all, as a pixel the blend does not touch.
inline __m128i blend_lanes(__m128i old, __m128 cover, const LaneColour& colour) {
    __m128 keep = _mm_sub_ps(_mm_set1_ps(1.0f), cover);
    const __m128i byte = _mm_set1_epi32(0xFF);
    __m128 db = _mm_cvtepi32_ps(_mm_and_si128(old, byte));
    __m128 dg = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(old, 8), byte));
    __m128 dr = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(old, 16), byte));
    __m128i nb = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(cover, colour.b), _mm_mul_ps(keep, db)));
    __m128i ng = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(cover, colour.g), _mm_mul_ps(keep, dg)));
    __m128i nr = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(cover, colour.r), _mm_mul_ps(keep, dr)));
    __m128i fresh = _mm_or_si128(nb, _mm_or_si128(_mm_slli_epi32(ng, 8), _mm_slli_epi32(nr, 16)));
    __m128i unchanged = _mm_castps_si128(_mm_cmpeq_ps(cover, _mm_setzero_ps()));
    return _mm_or_si128(_mm_and_si128(unchanged, old), _mm_andnot_si128(unchanged, fresh));
}
#endif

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

// blend_row of blend.unit(p, a), for a coverage unit_cover takes: four pixels a step
// where the build has a vector unit, and four of the run's old colour cost no blend.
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
