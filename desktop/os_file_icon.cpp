/*
 * Draws file and folder icons as coloured rounded boxes, some with an 8 by 8 glyph on top. The
 * name is looked up in the folder or ending tables to get a style, and draw_file_icon then lays
 * out the shapes in units of the scale. Loops are cut to the canvas before they run, so an icon
 * may hang over an edge or lie wholly outside. os_file_icon turns a builtin call's arguments into
 * such a drawing and fills in the missing ones.
 */
#include <algorithm>
#include <array>

#include "base/f64_int.h"
#include "base/text.h"
#include "desktop/file_dialog.h"
#include "desktop/os_builtins.h"
#include "runtime/run_context.h"

using namespace base;
using namespace gfx;
using namespace runtime;

namespace desktop {

namespace {

using Glyph = std::array<uint8_t, 8>;
// In these tables each byte is one row, from the top down, with the highest bit at the left; glyph
// relies on that order.
constexpr Glyph kDocument{0x00, 0x7E, 0x00, 0x7E, 0x00, 0x78, 0x00, 0x00};
constexpr Glyph kPicture{0x06, 0x06, 0x00, 0x20, 0x72, 0xFF, 0xFF, 0x00};
constexpr Glyph kDrawing{0x38, 0x44, 0x44, 0x38, 0x10, 0x38, 0x7C, 0x00};
constexpr Glyph kMusic{0x1E, 0x12, 0x12, 0x12, 0x72, 0xF6, 0x66, 0x00};
constexpr Glyph kVideo{0x40, 0x60, 0x70, 0x78, 0x70, 0x60, 0x40, 0x00};
constexpr Glyph kModel{0x3E, 0x46, 0xFA, 0x8A, 0x8C, 0x88, 0xF8, 0x00};
constexpr Glyph kScript{0x24, 0x42, 0x81, 0x00, 0x81, 0x42, 0x24, 0x00};
constexpr Glyph kProgram{0xFF, 0x81, 0xA1, 0x91, 0xA1, 0x81, 0xFF, 0x00};
constexpr uint32_t kGlyphInk = 0x1A1423;

struct IconStyle {
    uint32_t colour;
    const Glyph* glyph;  // none for a plain icon
};

// The name is a whole folder name in kFolders, but an ending with its dot in kEndings and kToml.
struct Rule {
    const char* name;
    IconStyle style;
};

constexpr std::array<Rule, 8> kFolders{{{"Documents", {0x4A8FE0, &kDocument}},
                                        {"Photos", {0x5AC06A, &kPicture}},
                                        {"Music", {0xE0A44A, &kMusic}},
                                        {"Videos", {0xE0605A, &kVideo}},
                                        {"Graphics", {0xB06AE0, &kDrawing}},
                                        {"3D Models", {0x40C0C0, &kModel}},
                                        {"Programs", {0x8A9BB8, &kProgram}},
                                        {"Scripts", {0xF0D050, &kScript}}}};

// Endings must be written in lower case, because file_style lowers the file name before comparing.
constexpr std::array<Rule, 24> kEndings{{
    {".bmp", {0x5AC06A, &kPicture}},  {".png", {0x5AC06A, &kPicture}},
    {".svg", {0xB06AE0, &kDrawing}},  {".wav", {0xE0A44A, &kMusic}},
    {".mp3", {0xE0A44A, &kMusic}},    {".ogg", {0xE0A44A, &kMusic}},
    {".flac", {0xE0A44A, &kMusic}},   {".mid", {0xE0A44A, &kMusic}},
    {".mp4", {0xE0605A, &kVideo}},    {".mkv", {0xE0605A, &kVideo}},
    {".webm", {0xE0605A, &kVideo}},   {".avi", {0xE0605A, &kVideo}},
    {".mov", {0xE0605A, &kVideo}},    {".gif", {0xE0605A, &kVideo}},
    {".vesk", {0xF0D050, &kScript}},  {".obj", {0x40C0C0, &kModel}},
    {".stl", {0x40C0C0, &kModel}},    {".glb", {0x40C0C0, &kModel}},
    {".gltf", {0x40C0C0, &kModel}},   {".ply", {0x40C0C0, &kModel}},
    {".txt", {0xC8C0D8, &kDocument}}, {".md", {0xC8C0D8, &kDocument}},
    {".csv", {0xC8C0D8, &kDocument}}, {".json", {0xC8C0D8, &kDocument}},
}};
constexpr Rule kToml{".toml", {0xC8C0D8, &kDocument}};

// The match is exact, including case: "Music" gets its glyph, while "music" falls through to the
// plain folder, which shares the colour of Documents.
IconStyle folder_style(std::string_view name) {
    for (const Rule& r : kFolders) {
        if (name == r.name) return r.style;
    }
    return {0x4A8FE0, nullptr};
}

// "Photo.PNG" is lowered and matches ".png". A name with an unlisted ending, such as "data.bin",
// gets a plain box, and one without a dot, the empty name included, counts as a document.
IconStyle file_style(std::string_view name) {
    std::string lower = ascii_lower(name);
    for (const Rule& r : kEndings) {
        if (lower.ends_with(r.name)) return r.style;
    }
    if (lower.ends_with(kToml.name)) return kToml.style;
    if (lower.find('.') != std::string::npos) return {0x9B8FB0, nullptr};
    return {0xC8C0D8, &kDocument};
}

void put(Surface& surface, int64_t x, int64_t y, uint32_t colour) {
    if (x < 0 || y < 0 || static_cast<uint64_t>(x) >= surface.width || static_cast<uint64_t>(y) >= surface.height) return;
    pixel_at(surface, x, y) = colour;
}

// Distance of i from the straight part of a side of length n with corner radius r.
int64_t corner_offset(int64_t i, int64_t n, int64_t r) {
    if (i < r) return r - i;
    if (i < n - r) return 0;
    // The + 1 makes both ends mirror each other: for n = 14 and r = 2 the offsets run 2, 1, 0 ...
    // 0, 1, 2.
    return i - (n - r) + 1;
}

// Loop bounds [lo, hi) of offsets 0..n from origin o that land inside 0..limit.
std::pair<int64_t, int64_t> visible(int64_t o, int64_t n, uint64_t limit) {
    // With n = 10 and limit 100, origin -3 gives [3, 10) and origin 95 gives [0, 5). Wholly
    // outside, hi is not above lo and the caller's loop does not run.
    int64_t lo = o < 0 ? -o : 0;
    int64_t hi = std::min<int64_t>(n, static_cast<int64_t>(limit) - o);
    return {lo, hi};
}

void rounded_box(Surface& surface, int64_t x, int64_t y, int64_t w, int64_t h, int64_t r,
                 uint32_t colour) {
    auto [j0, j1] = visible(y, h, surface.height);
    auto [i0, i1] = visible(x, w, surface.width);
    for (int64_t j = j0; j < j1; j++) {
        int64_t dy = corner_offset(j, h, r);
        for (int64_t i = i0; i < i1; i++) {
            int64_t dx = corner_offset(i, w, r);
            // The + 1 softens the cut. For r = 2 the limit is 5, so offsets (2, 1) are drawn and
            // only (2, 2) is left out at each corner; for r = 1 even (1, 1) passes and the corners
            // stay square.
            if (dx * dx + dy * dy <= r * r + 1) put(surface, x + i, y + j, colour);
        }
    }
}

void glyph(Surface& surface, int64_t gx, int64_t gy, const Glyph& rows, int64_t n) {
    for (int64_t k = 0; k < 8; k++) {
        for (int64_t b = 7; b >= 0; b--) {
            if (!(rows[k] & (1 << b))) continue;
            // Each set bit becomes a square of n by n pixels. With n = 2, bit 6 of row 3 starts at
            // gx + 2, gy + 6.
            int64_t bx = gx + (7 - b) * n, by = gy + k * n;
            // Cutting each square to the canvas first keeps the loops short even when n is huge.
            auto [v0, v1] = visible(by, n, surface.height);
            auto [u0, u1] = visible(bx, n, surface.width);
            for (int64_t v = v0; v < v1; v++) {
                for (int64_t u = u0; u < u1; u++) put(surface, bx + u, by + v, kGlyphInk);
            }
        }
    }
}

}  // namespace

void draw_file_icon(Surface& surface, int64_t x, int64_t y, std::string_view name, bool is_folder,
                    int64_t scale) {
    // Far beyond any canvas the picture no longer changes; the limits keep the
    // arithmetic below in range.
    constexpr int64_t kFar = int64_t{1} << 40;
    // With n at most 2^24 the largest radius is 2^25, so the squared offsets in rounded_box stay
    // far below the 64-bit limit.
    int64_t n = scale < 2 ? 1 : std::min<int64_t>(scale, int64_t{1} << 24);
    x = std::clamp(x, -kFar, kFar);
    y = std::clamp(y, -kFar, kFar);
    if (is_folder) {
        IconStyle s = folder_style(name);
        // The tab goes first and the body overlaps its lower half. Together they fill 18 by 14
        // units, and the glyph sits centred on the body.
        rounded_box(surface, x, y, 8 * n, 4 * n, n, s.colour);
        rounded_box(surface, x, y + 2 * n, 18 * n, 12 * n, 2 * n, s.colour);
        if (s.glyph) glyph(surface, x + 5 * n, y + 4 * n, *s.glyph, n);
        return;
    }
    IconStyle s = file_style(name);
    // Indented by 2 units, so that the 14-unit box is centred in the same 18-unit width as a
    // folder.
    rounded_box(surface, x + 2 * n, y, 14 * n, 14 * n, 2 * n, s.colour);
    if (s.glyph) glyph(surface, x + 5 * n, y + 3 * n, *s.glyph, n);
}

void os_file_icon(const Value* args, uint64_t count) {
    WindowCanvas& c = run_context().window;
    if (!c.exists) return;
    // A missing argument and one that is not a number both take the fallback.
    auto number = [&](uint64_t i, double fallback) {
        return i < count && args[i].is_number() ? args[i].as_number() : fallback;
    };
    int64_t x = f64_to_i64(number(0, 0));
    int64_t y = f64_to_i64(number(1, 0));
    // Without a name the icon is a document at scale 1, since an empty name has no dot.
    if (count < 3) {
        draw_file_icon(c.surface, x, y, "", false, 1);
        return;
    }
    std::string name = value_to_text(args[2]);
    // A missing fourth argument means a file, not a folder.
    bool folder = count >= 4 && value_truthy(args[3]);
    draw_file_icon(c.surface, x, y, name, folder, f64_to_i64(number(4, 1)));
}

}  // namespace desktop
