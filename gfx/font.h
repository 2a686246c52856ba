#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gfx {

// Scalable text: fonts loaded once per path text into a table of handles, glyph
// bitmaps cached per character and exact size.

struct CachedGlyph {
    std::vector<uint8_t> coverage;  // width x height, top row first; 0 empty, 255 full
    int32_t width = 0, height = 0;
    int32_t xmin = 0;  // bitmap's left column from the pen
    int32_t ymin = 0;  // bitmap's bottom edge above the baseline
    // Each row's inked columns lie in [ink[2 * row], ink[2 * row + 1]): drawing skips the
    // empty ends (an empty row has both 0).
    std::vector<int32_t> ink;
};

// Keyed by (code point, bit pattern of the single-precision size).
using GlyphCache = std::map<std::pair<uint32_t, uint32_t>, CachedGlyph>;

// Above this many pixels per em nothing is drawn; glyph bitmaps larger than the cap
// are left empty.
constexpr float kFontMaxSize = 2048.0f;
constexpr int32_t kGlyphMaxSide = 4096;
constexpr int64_t kGlyphMaxPixels = 4ll << 20;

struct WindowCanvas;
struct Surface;
struct Pen;
struct LoadedFont;
struct LoadedFontDeleter {
    void operator()(LoadedFont* f) const;
};
using FontPtr = std::unique_ptr<LoadedFont, LoadedFontDeleter>;

// Checks and parses font bytes (the first font of a collection); null when refused.
FontPtr font_parse(std::vector<uint8_t> bytes);
float text_width(const LoadedFont& f, std::string_view text, float size);
void draw_text(LoadedFont& f, Surface& surface, const Pen& pen, float x, float y, float size,
               double colour, std::string_view text);

// A handle (0, 1, ...) or -1 when the file is missing or not a usable font.
int32_t font_load(std::string_view path);
uint32_t font_count();
bool font_handle_valid(double handle);

// Widths are sums of advances (no kerning) in single precision; -0.0 for an empty text.
double font_width(double handle, double size, std::string_view text);
std::string px_fit(double handle, double size, double width, std::string_view text);
// Draws into canvas c (nothing when it has no window).
void px_text(WindowCanvas& c, double handle, double x, double y, double size, double colour, std::string_view text);

// For tests and measurement: the glyph cache of a font and the font's vertical metrics.
const GlyphCache& font_glyph_cache(uint32_t font);
float font_ascender_px(uint32_t font, float size);

}  // namespace gfx
