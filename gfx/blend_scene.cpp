#include "gfx/blend_scene.h"

#include <vector>

#include "gfx/blend_rows.h"
#include "gfx/raster.h"

namespace gfx {

namespace {

// xorshift32: the same numbers on both targets, and every coordinate made from them is a
// whole number of sixteenths, exact in a double.
struct Numbers {
    uint32_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    uint32_t below(uint32_t n) { return next() % n; }
    // lo + k / 16 for k in 0 .. 16 * span.
    double sixteenths(int64_t lo, uint32_t span) { return static_cast<double>(lo) + below(16 * span + 1) / 16.0; }
};

double whole(double v) { return static_cast<double>(static_cast<int64_t>(v)); }

void fill_pattern(Surface& surface, Numbers& n) {
    uint32_t* p = surface.pixels.data();
    for (uint64_t i = 0; i < surface.pixels.size();) {
        uint32_t word = n.next();
        for (uint32_t run = 1 + (n.below(3) == 0 ? n.below(24) : 0); run > 0 && i < surface.pixels.size(); run--)
            p[i++] = word;
    }
}

void draw_lines(Surface& surface, Numbers& n) {
    uint32_t w = static_cast<uint32_t>(surface.width), h = static_cast<uint32_t>(surface.height);
    Pen pen;
    struct Batch {
        uint32_t count, reach;  // lines, and how far past the edges their ends go
        double alpha;
        bool whole, clip;       // whole-pixel ends (far coverages of zero); a clip
    };
    // Alphas in 0..1 take the kernel; above 1 and below 0 the limited blend.
    const Batch batches[] = {{300, 0, 0.8, false, false}, {120, 24, 0.6, false, false}, {80, 0, 0.9, true, false},
                             {60, 12, 1.0, false, true},  {40, 8, 1.3, false, false},  {40, 8, -0.2, false, true},
                             {150, 4, 0.45, true, true}};
    for (const Batch& b : batches) {
        pen.clip_on = b.clip;
        pen.clip_x0 = static_cast<int32_t>(w / 5), pen.clip_y0 = static_cast<int32_t>(h / 6);
        pen.clip_x1 = static_cast<int32_t>(w - w / 4), pen.clip_y1 = static_cast<int32_t>(h - h / 5);
        std::vector<LineSeg> lines(b.count);
        for (LineSeg& l : lines) {
            double x0 = n.sixteenths(-static_cast<int64_t>(b.reach), w + 2 * b.reach);
            double y0 = n.sixteenths(-static_cast<int64_t>(b.reach), h + 2 * b.reach);
            // Short segments mostly, as a wire scene's, and some across the whole area.
            uint32_t len = n.below(4) == 0 ? w : 7;
            double x1 = x0 + n.sixteenths(-static_cast<int64_t>(len), 2 * len);
            double y1 = y0 + n.sixteenths(-static_cast<int64_t>(len), 2 * len);
            if (b.whole) x0 = whole(x0), y0 = whole(y0), x1 = whole(x1);
            l = {x0, y0, x1, y1};
        }
        px_lines(surface, pen, lines, n.next() & 0xFFFFFF, b.alpha);
        // The first few again one at a time.
        for (size_t i = 0; i < 8 && i < lines.size(); i++)
            px_line(surface, pen, lines[i].y0, lines[i].x0, lines[i].y1, lines[i].x1, n.next() & 0xFFFFFF, b.alpha);
    }
}

void draw_glyph_rows(Surface& surface, Numbers& n) {
    uint32_t w = static_cast<uint32_t>(surface.width), h = static_cast<uint32_t>(surface.height);
    std::vector<uint8_t> cover(w);
    for (uint32_t i = 0; i < 4 * h; i++) {
        // Runs of no, full and partial coverage, as a glyph's strokes give them.
        for (uint32_t j = 0; j < w;) {
            uint32_t kind = n.below(4);
            for (uint32_t run = 1 + n.below(6); run > 0 && j < w; run--, j++)
                cover[j] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(n.next());
        }
        uint32_t x = n.below(w), y = n.below(h), len = n.below(w - x < 41 ? w - x + 1 : 41);
        uint32_t colour = n.next();
        Rgb rgb{colour >> 24, (colour >> 16) & 255, (colour >> 8) & 255};
        Blend blend(rgb);
        blend_cover_row<VectorLanes>(&pixel_at(surface, x, y), cover.data(), len, rgb_word(rgb), blend,
                                     blend.lanes());
    }
}

void draw_rects(Surface& surface, Numbers& n) {
    uint32_t w = static_cast<uint32_t>(surface.width), h = static_cast<uint32_t>(surface.height);
    Pen pen;
    // Alphas in 0..1 take the kernel's row; outside it the limited blend and its table.
    const double alphas[] = {0.5, 0.25, 0.75, 0.05, 0.999, 0.0, 1.2, -0.3, 0.6, 0.33};
    for (int i = 0; i < 60; i++) {
        double alpha = alphas[i % 10];
        uint32_t colour = n.next() & 0xFFFFFF;
        double x = n.sixteenths(-8, w), y = n.sixteenths(-8, h);
        double rw = n.sixteenths(0, i % 3 == 0 ? w : 12), rh = n.sixteenths(0, i % 3 == 0 ? h : 12);
        pen.clip_on = i % 4 == 3;
        pen.clip_x0 = static_cast<int32_t>(w / 6), pen.clip_y0 = static_cast<int32_t>(h / 7);
        pen.clip_x1 = static_cast<int32_t>(w - w / 5), pen.clip_y1 = static_cast<int32_t>(h - h / 3);
        switch (i % 5) {
            case 0:
            case 1: px_rect(surface, pen, x, y, rw, rh, colour, alpha); break;
            case 2: px_outline(surface, pen, x, y, rw, rh, colour, alpha); break;
            case 3: px_rrect(surface, pen, x, y, rw, rh, n.sixteenths(0, 8), colour, alpha); break;
            default: {
                HSpan spans[24];
                for (HSpan& s : spans) s = {n.sixteenths(-4, w), static_cast<double>(n.below(h)), n.sixteenths(0, 30)};
                px_hspans(surface, pen, spans, colour, alpha);
            }
        }
    }
}

}  // namespace

const char* blend_part_name(BlendPart part) {
    switch (part) {
        case BlendPart::lines: return "lines";
        case BlendPart::glyph_rows: return "glyph-rows";
        case BlendPart::rects: return "rects";
    }
    return "";
}

void draw_blend_part(Surface& surface, BlendPart part) {
    if (surface.width < 16 || surface.height < 16) return;
    Numbers n{0x9E3779B9u + static_cast<uint32_t>(part)};
    fill_pattern(surface, n);
    switch (part) {
        case BlendPart::lines: draw_lines(surface, n); break;
        case BlendPart::glyph_rows: draw_glyph_rows(surface, n); break;
        case BlendPart::rects: draw_rects(surface, n); break;
    }
}

}  // namespace gfx
