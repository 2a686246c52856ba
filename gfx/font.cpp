#include "gfx/font.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

#include "base/f64_int.h"
#include "base/utf8.h"
#include "gfx/blend_rows.h"
#include "gfx/canvas.h"
#include "gfx/file_source.h"
#include "gfx/font_check.h"

#include <stb_truetype.h>

using namespace base;

namespace gfx {

struct LoadedFont {
    std::vector<uint8_t> file;  // the parser points into it
    FontLayout layout;
    stbtt_fontinfo info{};
    float units_per_em = 0;
    int ascender = 0, descender = 0, line_gap = 0;
    std::vector<uint8_t> glyph_state;  // 0 unchecked, 1 readable, 2 damaged
    GlyphCache glyph_cache;
    // Glyph numbers and advances of the first code points, looked up once: most text is
    // these and the font's tables are walked for every character otherwise.
    mutable std::array<int32_t, 128> ascii_glyph = filled(-1);
    mutable std::array<int32_t, 128> ascii_advance{};
    // The cached bitmaps of the first code points at the sizes drawn lately, found
    // without a search of the glyph cache (whose entries never move or go).
    struct SizeGlyphs {
        bool used = false;
        uint32_t size_bits = 0;
        std::array<const CachedGlyph*, 128> glyph{};
    };
    // The editor's frame draws text at several sizes (labels, panels, headings): enough
    // of them that its sizes do not push each other out every frame.
    std::array<SizeGlyphs, 8> recent;
    size_t next_recent = 0;

    static std::array<int32_t, 128> filled(int32_t v) {
        std::array<int32_t, 128> a;
        a.fill(v);
        return a;
    }
};

void LoadedFontDeleter::operator()(LoadedFont* f) const { delete f; }

namespace {

std::vector<FontPtr>& font_table() {
    static std::vector<FontPtr> fonts;
    return fonts;
}

std::map<std::string, int32_t, std::less<>>& font_path_cache() {
    static std::map<std::string, int32_t, std::less<>> cache;
    return cache;
}

// Code point at i, advancing; a byte that starts no valid character is U+FFFD.
uint32_t next_code_point(std::string_view text, size_t& i) {
    // A byte below 0x80 is its own character, as the decoder would say: most text is.
    if (uint8_t b = static_cast<uint8_t>(text[i]); b < 0x80) {
        i++;
        return b;
    }
    Utf8Char c = utf8_decode(text, i);
    if (c.length == 0) {
        i++;
        return 0xFFFD;
    }
    i += c.length;
    return c.cp;
}

uint32_t glyph_lookup(const LoadedFont& f, uint32_t cp) {
    int g = cp > 0x10FFFF ? 0 : stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
    return g > 0 && static_cast<uint32_t>(g) < f.layout.num_glyphs ? static_cast<uint32_t>(g) : 0;
}

uint32_t glyph_of(const LoadedFont& f, uint32_t cp) {
    if (cp >= f.ascii_glyph.size()) return glyph_lookup(f, cp);
    int32_t& g = f.ascii_glyph[cp];
    if (g < 0) g = static_cast<int32_t>(glyph_lookup(f, cp));
    return static_cast<uint32_t>(g);
}

bool glyph_readable(LoadedFont& f, uint32_t glyph) {
    uint8_t& state = f.glyph_state[glyph];
    if (state == 0) state = font_glyph_check(f.file, f.layout, glyph) ? 1 : 2;
    return state == 1;
}

float advance_of(const LoadedFont& f, uint32_t glyph) {
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, static_cast<int>(glyph), &advance, &lsb);
    return static_cast<float>(advance);
}

// The glyph of code point cp and its advance in font units.
struct GlyphStep {
    uint32_t glyph;
    float advance;
};
GlyphStep step_of(const LoadedFont& f, uint32_t cp) {
    uint32_t glyph = glyph_of(f, cp);
    if (cp >= f.ascii_advance.size()) return {glyph, advance_of(f, glyph)};
    // Filled together with the glyph number, which glyph_of has just settled.
    int32_t& adv = f.ascii_advance[cp];
    if (adv == 0) {
        int lsb = 0;
        stbtt_GetGlyphHMetrics(&f.info, static_cast<int>(glyph), &adv, &lsb);
    }
    return {glyph, static_cast<float>(adv)};
}

CachedGlyph rasterize(LoadedFont& f, uint32_t glyph, float scale) {
    CachedGlyph g;
    if (!glyph_readable(f, glyph)) return g;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f.info, static_cast<int>(glyph), scale, scale, &x0, &y0, &x1, &y1);
    int64_t w = int64_t{x1} - x0, h = int64_t{y1} - y0;
    if (w <= 0 || h <= 0 || w > kGlyphMaxSide || h > kGlyphMaxSide || w * h > kGlyphMaxPixels) return g;
    g.coverage.assign(static_cast<size_t>(w * h), 0);
    stbtt_MakeGlyphBitmap(&f.info, g.coverage.data(), static_cast<int>(w), static_cast<int>(h), static_cast<int>(w),
                          scale, scale, static_cast<int>(glyph));
    g.width = static_cast<int32_t>(w);
    g.height = static_cast<int32_t>(h);
    g.xmin = x0;
    g.ymin = -y1;
    g.ink.assign(static_cast<size_t>(2 * h), 0);
    for (int64_t i = 0; i < h; i++) {
        const uint8_t* cover = g.coverage.data() + i * w;
        int64_t lo = 0, hi = w;
        while (lo < hi && cover[lo] == 0) lo++;
        while (hi > lo && cover[hi - 1] == 0) hi--;
        if (lo == hi) lo = hi = 0;
        g.ink[static_cast<size_t>(2 * i)] = static_cast<int32_t>(lo);
        g.ink[static_cast<size_t>(2 * i + 1)] = static_cast<int32_t>(hi);
    }
    return g;
}

LoadedFont::SizeGlyphs& recent_at(LoadedFont& f, uint32_t size_bits) {
    for (LoadedFont::SizeGlyphs& r : f.recent)
        if (r.used && r.size_bits == size_bits) return r;
    LoadedFont::SizeGlyphs& r = f.recent[f.next_recent];
    f.next_recent = (f.next_recent + 1) % f.recent.size();
    r.used = true;
    r.size_bits = size_bits;
    r.glyph.fill(nullptr);
    return r;
}

// The glyph's bitmap cut to the area once, then row by row over its inked columns: full
// coverage stores the colour word, partial coverage (always in 0..1) blends.
void draw_glyph(Surface& surface, const DrawArea& area, const CachedGlyph& g, int64_t column,
                int64_t baseline, uint32_t word, const Blend& blend) {
    int64_t top = baseline - (int64_t{g.ymin} + g.height), left = column + g.xmin;
    int64_t i0 = std::max<int64_t>(0, area.t - top), i1 = std::min<int64_t>(g.height, area.b - top);
    int64_t j0 = std::max<int64_t>(0, area.l - left), j1 = std::min<int64_t>(g.width, area.r - left);
    const VectorLanes::Colour colour = blend.lanes();
    for (int64_t i = i0; i < i1; i++) {
        int64_t lo = std::max<int64_t>(j0, g.ink[static_cast<size_t>(2 * i)]);
        int64_t hi = std::min<int64_t>(j1, g.ink[static_cast<size_t>(2 * i + 1)]);
        if (lo >= hi) continue;
        const uint8_t* cover = g.coverage.data() + i * g.width;
        uint32_t* out = &pixel_at(surface, left + lo, top + i);
        blend_cover_row<VectorLanes>(out, cover + lo, hi - lo, word, blend, colour);
    }
}

}  // namespace

FontPtr font_parse(std::vector<uint8_t> bytes) {
    if (bytes.size() < 4) return nullptr;
    FontPtr font(new LoadedFont);
    font->file = std::move(bytes);
    if (!font_file_check(font->file, font->layout)) return nullptr;
    int offset = stbtt_GetFontOffsetForIndex(font->file.data(), 0);
    if (offset < 0 || static_cast<uint32_t>(offset) != font->layout.font_start) return nullptr;
    if (!stbtt_InitFont(&font->info, font->file.data(), offset)) return nullptr;
    if (!font_cff_bounds(font->info, font->layout)) return nullptr;
    const uint8_t* head = font->file.data() + font->info.head;
    font->units_per_em = static_cast<float>(head[18] << 8 | head[19]);
    stbtt_GetFontVMetrics(&font->info, &font->ascender, &font->descender, &font->line_gap);
    font->glyph_state.assign(font->layout.num_glyphs, 0);
    return font;
}

int32_t font_load(std::string_view path) {
    auto& cache = font_path_cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto bytes = gfx_read_file(path);
    if (!bytes) return -1;
    FontPtr font = font_parse(std::move(*bytes));
    if (!font) return -1;
    auto& table = font_table();
    int32_t handle = static_cast<int32_t>(table.size());
    table.push_back(std::move(font));
    cache.emplace(std::string(path), handle);
    return handle;
}

uint32_t font_count() { return static_cast<uint32_t>(font_table().size()); }

bool font_handle_valid(double handle) {
    return handle >= 0 && f64_to_int<uint64_t>(handle) < font_table().size();
}

float text_width(const LoadedFont& f, std::string_view text, float size) {
    float scale = size / f.units_per_em;
    float sum = -0.0f;
    for (size_t i = 0; i < text.size();) sum += step_of(f, next_code_point(text, i)).advance * scale;
    return sum;
}

double font_width(double handle, double size, std::string_view text) {
    if (!font_handle_valid(handle)) return 0;
    return text_width(*font_table()[f64_to_int<uint32_t>(handle)], text, static_cast<float>(size));
}

std::string px_fit(double handle, double size, double width, std::string_view text) {
    if (!font_handle_valid(handle)) return std::string(text);
    const LoadedFont& font = *font_table()[f64_to_int<uint32_t>(handle)];
    float s = static_cast<float>(size), w = static_cast<float>(width);
    float scale = s / font.units_per_em;
    float dot = step_of(font, '.').advance * scale;
    // One pass over the running width: a prefix plus ".." measures what the prefix's
    // running sum plus two dots does, so the longest prefix that fits is found without
    // measuring any text twice (a name of 100 KB stays one pass per frame).
    float sum = -0.0f;
    size_t fit_end = 0;  // 0: not even one code point fits beside the dots
    for (size_t i = 0; i < text.size();) {
        sum += step_of(font, next_code_point(text, i)).advance * scale;
        if (sum + dot + dot <= w) fit_end = i;
    }
    if (sum <= w) return std::string(text);
    if (fit_end == 0) return std::string();
    std::string out(text.substr(0, fit_end));
    out += "..";
    return out;
}

void px_text(WindowCanvas& c, double handle, double x, double y, double size, double colour,
             std::string_view text) {
    if (!c.exists || !font_handle_valid(handle)) return;
    draw_text(*font_table()[f64_to_int<uint32_t>(handle)], c.surface, c.pen, static_cast<float>(x),
              static_cast<float>(y), static_cast<float>(size), colour, text);
}

void draw_text(LoadedFont& f, Surface& surface, const Pen& pen, float fx, float fy, float fs,
               double colour, std::string_view text) {
    // A size that is not a finite, drawable number of pixels per em draws nothing.
    if (text.empty() || !(fs > 0) || !(fs <= kFontMaxSize)) return;
    Rgb rgb = color_to_rgb(pen, colour);
    DrawArea area = drawing_area(surface, pen);
    if (fy > static_cast<float>(area.b) || fy + 1.3f * fs < static_cast<float>(area.t) || fx > static_cast<float>(area.r))
        return;
    float scale = fs / f.units_per_em;
    int64_t baseline = f64_to_int<int32_t>(std::round(fy + static_cast<float>(f.ascender) * scale));
    uint32_t size_bits = std::bit_cast<uint32_t>(fs);
    uint32_t word = rgb_word(rgb);
    Blend blend(rgb);
    LoadedFont::SizeGlyphs& recent = recent_at(f, size_bits);
    float advanced = 0;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = next_code_point(text, i);
        GlyphStep step = step_of(f, cp);
        uint32_t glyph = step.glyph;
        float advance = step.advance * scale;
        int64_t column = f64_to_int<int32_t>(std::floor(fx + advanced));
        if (column > area.r) break;
        const CachedGlyph* cached = cp < recent.glyph.size() ? recent.glyph[cp] : nullptr;
        if (!cached) {
            auto key = std::make_pair(cp, size_bits);
            auto it = f.glyph_cache.find(key);
            if (it == f.glyph_cache.end()) it = f.glyph_cache.emplace(key, rasterize(f, glyph, scale)).first;
            cached = &it->second;
            if (cp < recent.glyph.size()) recent.glyph[cp] = cached;
        }
        draw_glyph(surface, area, *cached, column, baseline, word, blend);
        advanced = advanced + advance;
    }
}

const GlyphCache& font_glyph_cache(uint32_t font) { return font_table()[font]->glyph_cache; }

float font_ascender_px(uint32_t font, float size) {
    const LoadedFont& f = *font_table()[font];
    return static_cast<float>(f.ascender) * (size / f.units_per_em);
}

}  // namespace gfx
