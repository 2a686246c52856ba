/*
 * Draws the toolkit's decorations straight to the raster: kind colours, hatching, corner brackets,
 * lettered tiles, words made of tiles and titled cards. The shapes build on each other: a card has
 * brackets and a word for its title, a word is a row of tiles, optionally hatched underneath, and
 * a tile has brackets of its own. The state read from the store is the font and the logical clip.
 * ds_clip_end returns to that logical clip, not to an earlier ds_clip_to, so the pairs don't nest,
 * and a hatch drawn between them ends the outer one.
 */
#include "rt/ds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/utf8.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/raster.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"

using namespace base;

namespace rt {

namespace {

struct Category {
    std::string_view name;
    double base;
};
constexpr Category kCategories[] = {
    {"asm", theme::palette[0]},  {"lit", theme::palette[1]},  {"bind", theme::palette[2]},
    {"ctl", theme::palette[3]},  {"call", theme::palette[4]}, {"func", theme::palette[5]},
    {"mod", theme::palette[6]},
};
constexpr double kDefaultCategory = theme::draw_category_default;

// Above this many strokes a hatch draws only those that can show.
constexpr double kHatchStrokeLimit = 4096;

// Corners rather than a size. After cutting, x1 may be less than x0 or y1 less than y0, meaning
// nothing is left; users must check or clamp.
struct Rect {
    double x0, y0, x1, y1;
};

// The rectangle within the logical clip, with the reads and defaults of ds_clip_to.
Rect within_logical_clip(double x, double y, double w, double h) {
    Rect r{x, y, x + w, y + h};
    if (flag(keys::clip_on)) {
        r.x0 = max(x, get(keys::clip_x0));
        r.y0 = max(y, get(keys::clip_y0));
        // Read by name to replace the key's own default of 0, which would cut everything away if
        // no far edge was stored.
        r.x1 = min(r.x1, get(keys::clip_x1.name, keys::clip_far_default));
        r.y1 = min(r.y1, get(keys::clip_y1.name, keys::clip_far_default));
    }
    return r;
}

}  // namespace

double ds_col(std::string_view kind) {
    double base = kDefaultCategory;
    for (const Category& c : kCategories)
        if (c.name == kind) {
            base = c.base;
            break;
        }
    // 16777215 is 0xFFFFFF, white, so each category colour is drawn somewhat lighter than its
    // palette entry.
    return c_mix(base, 16777215, 0.22);
}

// "ink" is not in the table, so a kind that is not text gets the default category.
double ds_col(const Value& kind) { return kind.is_string() ? ds_col(string_text(kind)) : ds_col("ink"); }

void ds_clip_to(double x, double y, double w, double h) {
    Rect r = within_logical_clip(x, y, w, h);
    // A rectangle wholly outside the clip becomes empty instead of negative: 50 to 80 against a
    // clip ending at 40 gives width 0.
    raster().clip(r.x0, r.y0, max(0, r.x1 - r.x0), max(0, r.y1 - r.y0));
}

void ds_clip_end() {
    if (flag(keys::clip_on)) {
        double x0 = get(keys::clip_x0), y0 = get(keys::clip_y0);
        raster().clip(x0, y0, get(keys::clip_x1) - x0, get(keys::clip_y1) - y0);
    } else {
        raster().unclip();
    }
}

// A stroke is the set of points with one value k of `along`; k runs from the lowest to the highest
// corner in steps of g, starting half a gap in. j is the rectangle's centre measured along the
// stroke, and reaching w + h to either side passes every edge, the clip cutting off the rest. For
// a 10 by 10 square at the origin, angle 0 and gap 4, the strokes lie at y 2 and 6.
double ds_hatch(double x, double y, double w, double h, double col, double ang, double gap,
                double alpha) {
    if (w < 1 || h < 1) return 0;
    // Keeps the step positive, as the stroke count divides by it and the loop advances by it.
    double g = gap < 1 ? 1 : gap;
    double theta = ang * 3.14159265 / 180;
    double s = std::sin(theta), c = std::cos(theta);
    auto along = [&](double px, double py) { return px * s + py * c; };
    double corners[4] = {along(x, y), along(x + w, y), along(x, y + h), along(x + w, y + h)};
    double lo = *std::min_element(corners, corners + 4), hi = *std::max_element(corners, corners + 4);
    double half = w + h;
    double j = (x + w / 2) * c - (y + h / 2) * s;
    ds_clip_to(x, y, w, h);
    Raster& r = raster();
    if ((hi - lo) / g > kHatchStrokeLimit) {
        // Only what can show: the rectangle cut to the logical clip and the surface.
        Rect v = within_logical_clip(x, y, w, h);
        v.x0 = max(v.x0, 0);
        v.y0 = max(v.y0, 0);
        v.x1 = min(v.x1, r.surface_w());
        v.y1 = min(v.y1, r.surface_h());
        // Infinite or NaN bounds, or nothing left after the cut, draw no strokes; the clip is
        // still ended below.
        if (std::isfinite(lo) && std::isfinite(hi) && v.x0 < v.x1 && v.y0 < v.y1) {
            double vc[4] = {along(v.x0, v.y0), along(v.x1, v.y0), along(v.x0, v.y1), along(v.x1, v.y1)};
            // Two pixels of margin: an anti-aliased stroke touches its neighbours.
            double klo = *std::min_element(vc, vc + 4) - 2, khi = *std::max_element(vc, vc + 4) + 2;
            double base = lo + g / 2;
            // Skips whole steps from the usual first stroke, so the pattern stays in place when
            // the visible part changes. With lo 0, g 2 and klo 100, base is 1, 50 steps are
            // skipped and the first stroke is at 101.
            double first = base + std::max(0.0, std::ceil((klo - base) / g)) * g;
            double vj = (v.x0 + v.x1) / 2 * c - (v.y0 + v.y1) / 2 * s;
            double vhalf = (v.x1 - v.x0) + (v.y1 - v.y0) + 2;
            // Counted, not stepped: far from 0 a step of g may not change a double.
            double count = std::floor((min(khi, hi) - first) / g) + 1;
            // Written as a negation so that a NaN count is caught as well.
            if (!(count <= kHatchStrokeLimit)) count = kHatchStrokeLimit;
            for (double i = 0; i < count; i++) {
                double kk = first + i * g;
                if (!(kk < hi)) break;
                r.line(kk * s + (vj - vhalf) * c, kk * c - (vj - vhalf) * s, kk * s + (vj + vhalf) * c,
                       kk * c - (vj + vhalf) * s, col, alpha);
            }
        }
    } else {
        // Far from 0 a step of g may not change k: the count bounds the loop there.
        double n = 0;
        for (double kk = lo + g / 2; kk < hi && n <= kHatchStrokeLimit; kk += g, n++)
            r.line(kk * s + (j - half) * c, kk * c - (j - half) * s, kk * s + (j + half) * c,
                   kk * c - (j + half) * s, col, alpha);
    }
    ds_clip_end();
    return 0;
}

double ds_crosshatch(double x, double y, double w, double h, double col, double gap, double alpha) {
    ds_hatch(x, y, w, h, col, 45, gap, alpha);
    ds_hatch(x, y, w, h, col, 135, gap, alpha);
    return 0;
}

void ds_brackets(double x, double y, double w, double h, double len, double col) {
    Raster& r = raster();
    r.hline(x, y, len, col, 1);
    r.vline(x, y, len, col, 1);
    r.hline(x + w - len, y, len, col, 1);
    // The far sides sit on x + w - 1 and y + h - 1, the last pixels inside the box.
    r.vline(x + w - 1, y, len, col, 1);
    r.hline(x, y + h - 1, len, col, 1);
    r.vline(x, y + h - len, len, col, 1);
    r.hline(x + w - len, y + h - 1, len, col, 1);
    r.vline(x + w - 1, y + h - len, len, col, 1);
}

void ds_tile(double x, double y, double s, std::string_view text, double col, bool dark) {
    Raster& r = raster();
    r.outline(x, y, s, s, col, 0.7);
    ds_brackets(x, y, s, s, max(2, std::floor(s * 0.28)), col);
    double ts = s * 0.8;
    // Small tiles get relatively larger letters, within the tile: side 10 gives 8.8 instead of 8,
    // side 9 gives 8.
    if (ts < 8.8) ts = min(8.8, s - 1);
    double font = get(keys::font);
    double tw = r.font_width(font, ts, text);
    double tc = col;
    if (s < 12) tc = c_mix(col, theme::tile_text_mix, 0.3);
    // Comes after the small-tile mix so that `dark` decides the colour at any size.
    if (dark) tc = 0;
    double tx = x + (s - tw) * 0.5, ty = y + (s - ts) * 0.5 - 1;
    r.text(font, tx, ty, ts, tc, text);
    if (s < 12) r.text(get(keys::font), tx, ty, ts, tc, text);  // small letters twice, bolder
}

namespace {

// n tiles of the characters of t; a character past t's end is the empty text.
double word(double x, double y, double s, std::string_view t, double n, double col, bool hatched) {
    // `at` counts bytes while i counts characters, so a letter of several bytes still takes one
    // tile.
    size_t at = 0;
    for (double i = 0; i < n; i++) {
        double cx = x + i * (s + 1);
        if (hatched) ds_hatch(cx + 1, y + 1, s - 2, s - 2, col, 45, 3, 0.7);
        size_t next = at + utf8_offset(t.substr(at), 1);
        ds_tile(cx, y, s, t.substr(at, next - at), col, false);
        at = next;
    }
    // Includes the one-pixel gap after the last tile, as ds_word_w does: three tiles of 12 give
    // 39.
    return n * (s + 1);
}

}  // namespace

double ds_word(double x, double y, double s, std::string_view text, double col, bool hatched) {
    return word(x, y, s, text, static_cast<double>(utf8_length(text)), col, hatched);
}

double ds_word(double x, double y, double s, const Value& text, double col, bool hatched) {
    if (text.is_string()) return ds_word(x, y, s, string_text(text), col, hatched);
    // The tile count comes from the value's length, not from its displayed text, which keeps the
    // width equal to ds_word_w for the same value.
    return word(x, y, s, display(text), length(text), col, hatched);
}

double ds_word_w(double s, std::string_view text) { return static_cast<double>(utf8_length(text)) * (s + 1); }
double ds_word_w(double s, const Value& text) { return length(text) * (s + 1); }

Value ds_card(double x, double y, double w, double h, double col, const Value& title) {
    Raster& r = raster();
    r.outline(x, y, w, h, col, 0.55);
    r.outline(x + 3, y + 3, w - 6, h - 6, col, 0.35);
    ds_brackets(x - 1, y - 1, w + 2, h + 2, 10, col);
    if (eq(title, empty_text())) return Value::none();
    double n = length(title);
    // Drawn after the outlines to cover them where the title sits across the top edge. Each letter
    // takes 13 pixels, a tile of 12 and its gap, with 5 spare at either end: four letters make a
    // bar of 62 and a returned width of 52.
    r.rect(x + 14, y - 7, n * 13 + 10, 14, theme::card_title_bar, 1);
    ds_word(x + 19, y - 6, 12, title, col, false);
    return Value::number(n * 13);
}

}  // namespace rt
