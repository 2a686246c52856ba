#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Scalable text: fonts loaded once per path text into a table of handles, glyph
// bitmaps cached per character and exact size.

struct CachedGlyph {
    std::vector<uint8_t> coverage;  // width x height, top row first; 0 empty, 255 full
    int32_t width = 0, height = 0;
    int32_t xmin = 0;  // bitmap's left column from the pen
    int32_t ymin = 0;  // bitmap's bottom edge above the baseline
};

// Keyed by (code point, bit pattern of the single-precision size).
using GlyphCache = std::map<std::pair<uint32_t, uint32_t>, CachedGlyph>;

// Above this many pixels per em nothing is drawn; glyph bitmaps larger than the cap
// are left empty.
constexpr float kFontMaxSize = 2048.0f;
constexpr int32_t kGlyphMaxSide = 4096;
constexpr int64_t kGlyphMaxPixels = 4ll << 20;

// A handle (0, 1, ...) or -1 when the file is missing or not a usable font.
int32_t font_load(std::string_view path);
uint32_t font_count();
bool font_handle_valid(double handle);

// Sum of the advances (no kerning) in single precision; -0.0 for an empty text.
float text_width(uint32_t font, std::string_view text, float size);
double font_width(double handle, double size, std::string_view text);
std::string px_fit(double handle, double size, double width, std::string_view text);
// Draws into the window canvas (nothing without a window).
void px_text(double handle, double x, double y, double size, double colour, std::string_view text);

// For tests and measurement: the glyph cache of a font and the font's vertical metrics.
const GlyphCache& font_glyph_cache(uint32_t font);
float font_ascender_px(uint32_t font, float size);
