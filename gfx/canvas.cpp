/*
 * Owns pixel memory on the kernel heap and fills rectangles in it. PixelArray is the sole owner of
 * its block, and Surface adds the dimensions that pixel_at relies on. A fill is first cut to the
 * drawing area, then takes the cheapest route its coverage and size allow: plain stores, the
 * vector blend, a direct blend or lookup tables.
 */
#include "gfx/canvas.h"

#include <cstring>
#include <utility>

#include "base/f64_int.h"
#include "kernel/console.h"
#include "kernel/heap.h"

using namespace base;
using namespace kernel;

namespace gfx {

PixelArray::~PixelArray() { release(); }

// The member initialisers have already made this array empty, so the assignment's release finds
// nothing to free.
PixelArray::PixelArray(const PixelArray& other) { *this = other; }

PixelArray& PixelArray::operator=(const PixelArray& other) {
    if (this == &other) return *this;
    // Assignment has no way to report failure, so running out of memory stops the kernel here;
    // callers that can recover use allocate.
    if (!allocate(other.count_)) kernel_panic("out of memory (heap allocator exhausted)");
    if (count_) memcpy(words_, other.words_, count_ * 4);
    return *this;
}

PixelArray::PixelArray(PixelArray&& other) noexcept : words_(other.words_), count_(other.count_) {
    other.words_ = nullptr;
    other.count_ = 0;
}

PixelArray& PixelArray::operator=(PixelArray&& other) noexcept {
    if (this == &other) return *this;
    release();
    words_ = other.words_;
    count_ = other.count_;
    other.words_ = nullptr;
    other.count_ = 0;
    return *this;
}

bool PixelArray::allocate(uint64_t count) {
    // The old block goes first, so every failure below leaves the array empty, and a count of 0
    // succeeds with a null pointer.
    release();
    if (count == 0) return true;
    if (count > (UINT64_MAX >> 3)) return false;
    auto* p = static_cast<uint32_t*>(heap_alloc(count * 4));
    if (!p) return false;
    memset(p, 0, count * 4);
    words_ = p;
    count_ = count;
    return true;
}

void PixelArray::release() {
    if (words_) heap_free(words_);
    words_ = nullptr;
    count_ = 0;
}

bool Surface::allocate(uint64_t w, uint64_t h) {
    // Testing h first avoids dividing by zero; the division refuses a w * h that would wrap to a
    // small block under large dimensions.
    if (h && w > UINT64_MAX / h) return false;
    // Built on the side, so that a failed allocation leaves the old pixels and dimensions matching
    // each other.
    PixelArray fresh;
    if (!fresh.allocate(w * h)) return false;
    pixels = std::move(fresh);
    width = w;
    height = h;
    stride = w;
    return true;
}

namespace {
struct ThemeRow {
    uint32_t in, out;
};
constexpr ThemeRow kThemeRemap[] = {
    {0x16171A, 0x040405}, {0x1B1B1B, 0x000000}, {0x1E1E22, 0x0A0A0C},
    {0x2D2D2D, 0x101010}, {0x3C3C3C, 0x1A1A1A}, {0x46464E, 0x303036},
    {0x4A4A4A, 0x262626}, {0x8C9098, 0xA8ACB4}, {0xCDD0D8, 0xF5F5F5},
};
}  // namespace

// Only an exact match of all 24 bits is remapped: 0x1B1B1B becomes 0, while 0x1B1B1C stays as it
// is.
Rgb theme_rgb(Rgb rgb) {
    uint32_t word = rgb_word(rgb);
    for (const ThemeRow& row : kThemeRemap)
        if (row.in == word) return Rgb{(row.out >> 16) & 255, (row.out >> 8) & 255, row.out & 255};
    return rgb;
}

BlendTable::BlendTable(Rgb rgb, float alpha) {
    Blend blend(rgb);
    for (uint32_t d = 0; d < 256; d++) {
        // Entries are stored already shifted into place, so a lookup only has to OR three words
        // together.
        red[d] = blend_channel_of(alpha, blend.r, d) << 16;
        green[d] = blend_channel_of(alpha, blend.g, d) << 8;
        blue[d] = blend_channel_of(alpha, blend.b, d);
    }
}

namespace {

// fill_row for the long rows of panels and backgrounds: thirty-two pixels a turn (the
// window's background and panels are hundreds wide), then sixteen.
void fill_wide_row(uint32_t* row, int32_t n, uint32_t word) {
    typedef uint32_t Quad __attribute__((vector_size(16)));
    const Quad quad = {word, word, word, word};
    int32_t i = 0;
    auto sixteen = [&quad](uint32_t* p) {
        // Copied with memcpy because a row may start at any pixel, not just on a 16-byte boundary.
        memcpy(p, &quad, sizeof quad);
        memcpy(p + 4, &quad, sizeof quad);
        memcpy(p + 8, &quad, sizeof quad);
        memcpy(p + 12, &quad, sizeof quad);
    };
    for (; i + 32 <= n; i += 32) {
        sixteen(row + i);
        sixteen(row + i + 16);
    }
    if (i + 16 <= n) {
        sixteen(row + i);
        i += 16;
    }
    // At most 15 pixels are left for fill_row.
    fill_row(row + i, n - i, word);
}

}  // namespace

void fill_rect_alpha(Surface& surface, const Pen& pen, int32_t x0, int32_t y0, int32_t x1,
                     int32_t y1, Rgb rgb, float alpha) {
    DrawArea a = drawing_area(surface, pen);
    if (x0 < a.l) x0 = a.l;
    if (y0 < a.t) y0 = a.t;
    if (x1 > a.r) x1 = a.r;
    if (y1 > a.b) y1 = a.b;
    // Must come before any pixel_at, which does no checking; past here x0, y0 are at least 0 and
    // the rectangle lies inside the surface.
    if (y0 >= y1 || x0 >= x1) return;
    if (alpha >= 0.999f) {
        uint32_t word = rgb_word(rgb);
        for (int32_t y = y0; y < y1; y++) fill_wide_row(&pixel_at(surface, x0, y), x1 - x0, word);
        return;
    }
    int64_t w = x1 - x0, area = w * (y1 - y0);
    if (unit_cover(alpha)) {
        Blend blend(rgb);
        for (int32_t y = y0; y < y1; y++) blend_row_unit(&pixel_at(surface, x0, y), w, blend, alpha);
        return;
    }
    // Building a table costs 768 channel blends, more than a small rectangle needs, as blend_row
    // blends again only when the old colour changes.
    if (area < 1024) {
        Blend blend(rgb);
        for (int32_t y = y0; y < y1; y++)
            blend_row(&pixel_at(surface, x0, y), w, [&blend, alpha](uint32_t p) { return blend(p, alpha); });
        return;
    }
    BlendTable table(rgb, alpha);
    for (int32_t y = y0; y < y1; y++) blend_row(&pixel_at(surface, x0, y), w, [&table](uint32_t p) { return table(p); });
}

}  // namespace gfx
