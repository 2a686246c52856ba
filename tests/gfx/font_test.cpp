/*
 * Loads fonts from embedded files and checks how they are measured, fitted to a width and drawn.
 * Broken and unusual fonts are made in memory, by patching a copy of a real face or by writing the
 * tables out, then registered under a path and loaded by it. Drawing is judged by the bounds of
 * its ink or against a slow reference renderer. Loaded handles and glyph caches outlive a single
 * test, so made-up fonts get paths of their own and cache sizes are compared with an earlier
 * count. The reference reads the glyph cache and therefore has to run after the real drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

#include "gfx/canvas.h"
#include "gfx/font.h"
#include "runtime/embedded_files.h"
#include "runtime/files.h"
#include "tests/gfx/canvas_fixture.h"
#include "tests/gfx/old_blend.h"

using namespace gfx;
using namespace runtime;

namespace {

// Registers the assets itself, so a test does not depend on another having run first. The caller
// gets its own bytes to damage.
std::vector<uint8_t> daemon_bytes() {
    embedded_add_builtin_assets();
    return *read_file("assets/fonts/Daemon.otf");
}

// Font files are big-endian. The upper bytes are widened before the shift because a plain byte
// would become a signed int, whose sign bit a shift by 24 can reach.
uint32_t be32(const std::vector<uint8_t>& f, size_t at) {
    return uint32_t{f[at]} << 24 | uint32_t{f[at + 1]} << 16 | uint32_t{f[at + 2]} << 8 | f[at + 3];
}
void set_be32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) f[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
// Finds a table's 16-byte entry in the directory that follows the 12-byte header at start. Within
// the entry, the table's offset is at +8 and its length at +12. An absent tag gives 0, which
// callers use as it comes, so they must ask for tables the font has.
size_t table_record(const std::vector<uint8_t>& f, size_t start, const char* tag) {
    uint32_t count = f[start + 4] << 8 | f[start + 5];
    for (uint32_t i = 0; i < count; i++)
        if (memcmp(&f[start + 12 + 16 * i], tag, 4) == 0) return start + 12 + 16 * i;
    return 0;
}

struct FontCanvas : ::testing::Test {
    WindowCanvas canvas;
    void SetUp() override {
        canvas.exists = true;
        ASSERT_TRUE(canvas.surface.allocate(300, 80));
    }
    // Ink bounds [x0, x1) x [y0, y1); x0 = -1 when nothing was drawn.
    struct Ink { int x0 = -1, y0 = 0, x1 = 0, y1 = 0; };
    // Any non-zero word counts as ink, so tests that use this must draw in a colour other than
    // black on a canvas still at zero.
    Ink ink() {
        Ink k;
        for (int y = 0; y < 80; y++)
            for (int x = 0; x < 300; x++) {
                if (!pixel_at(canvas.surface, x, y)) continue;
                // The first inked pixel sets all four bounds; otherwise the -1 in x0 would win
                // every later minimum. A lone pixel at (3, 4) gives x 3 to 4 and y 4 to 5, ends
                // excluded.
                if (k.x0 < 0) k = {x, y, x + 1, y + 1};
                k.x0 = std::min(k.x0, x), k.y0 = std::min(k.y0, y);
                k.x1 = std::max(k.x1, x + 1), k.y1 = std::max(k.y1, y + 1);
            }
        return k;
    }
};

TEST(Fonts, LoadOncePerPathText) {
    embedded_add_builtin_assets();
    int32_t a = font_load("assets/font.ttf");
    ASSERT_GE(a, 0);
    EXPECT_EQ(font_load("assets/font.ttf"), a);
    // The same file spelled another way is another key, so it gets a second handle.
    int32_t b = font_load("./assets/font.ttf");
    EXPECT_GE(b, 0);
    EXPECT_NE(b, a);
    EXPECT_GE(font_load("assets/fonts/Daemon.otf"), 0);
    EXPECT_GT(font_width(a, 20, "中文"), 0);  // the CJK face maps Han characters

    EXPECT_EQ(font_load("fonts/none.ttf"), -1);
    embedded_add("fonts/empty.ttf", {});
    embedded_add_owned("fonts/text.ttf", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    EXPECT_EQ(font_load("fonts/empty.ttf"), -1);
    EXPECT_EQ(font_load("fonts/text.ttf"), -1);
    EXPECT_EQ(font_load("fonts/text.ttf"), -1);
    // A failure is not cached: once the path names a font, it loads.
    EXPECT_EQ(font_load("fonts/late.ttf"), -1);
    embedded_add_owned("fonts/late.ttf", daemon_bytes());
    EXPECT_GE(font_load("fonts/late.ttf"), 0);
}

// Each case spoils one thing in a fresh copy of a good font, so a refusal can be put down to that
// one fault. Each case also has its own path, since a path that has loaded once keeps its handle.
TEST(Fonts, DamagedFilesAreRefused) {
    auto good = daemon_bytes();
    std::vector<std::pair<const char*, std::vector<uint8_t>>> bad;
    bad.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)});
    auto far = good;
    set_be32(far, table_record(far, 0, "hmtx") + 8, 0x7FFFFF00);
    bad.push_back({"table past the end", far});
    auto loca = good;
    size_t loca_rec = table_record(loca, 0, "loca");
    // With long offsets, entry i of loca sits at 4 * i, and glyph i runs from entry i to entry i +
    // 1. Moving entries 1 and 2 spoils the end of glyph 0, both ends of glyph 1 and the start of
    // glyph 2.
    set_be32(loca, be32(loca, loca_rec + 8) + 8, 0xFFFFFFF0);  // a glyph beyond glyf (long offsets)
    set_be32(loca, be32(loca, loca_rec + 8) + 4, 0xFFFFFFF0);
    bad.push_back({"glyph offsets past glyf", loca});
    auto cmap = good;
    size_t cmap_at = be32(cmap, table_record(cmap, 0, "cmap") + 8);
    // The count at +2 is followed by 8-byte records whose last four bytes are a subtable's offset.
    // All of them are moved, so whichever encoding the loader picks leads outside.
    for (uint32_t i = 0; i < uint32_t(cmap[cmap_at + 2] << 8 | cmap[cmap_at + 3]); i++)
        set_be32(cmap, cmap_at + 4 + 8 * i + 4, 0x7FFFFFF0);
    bad.push_back({"character map outside its table", cmap});
    auto upem = good;
    size_t head_at = be32(upem, table_record(upem, 0, "head") + 8);
    // Bytes 18 and 19 of head hold the units per em, the divisor that turns font units into
    // pixels.
    upem[head_at + 18] = upem[head_at + 19] = 0;
    bad.push_back({"zero units per em", upem});
    std::vector<uint8_t> ttc = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0x7F, 0xFF, 0xFF, 0xFF};
    bad.push_back({"collection pointing outside", ttc});
    for (auto& [what, bytes] : bad) {
        std::string path = std::string("fonts/bad-") + what;
        embedded_add_owned(path, bytes);
        EXPECT_EQ(font_load(path), -1) << what;
    }
}

TEST(Fonts, CollectionsTakeTheirFirstFont) {
    // A collection header in front of the face: table offsets move by its 16 bytes.
    auto face = daemon_bytes();
    uint32_t count = face[4] << 8 | face[5];
    // Table offsets in a collection count from the start of the file, not of the face inside it: a
    // table at 500 must now say 516. The last word of the header below, 16, tells where the face
    // itself begins.
    for (uint32_t i = 0; i < count; i++) set_be32(face, 12 + 16 * i + 8, be32(face, 12 + 16 * i + 8) + 16);
    std::vector<uint8_t> ttc = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 16};
    ttc.insert(ttc.end(), face.begin(), face.end());
    embedded_add_owned("fonts/pair.ttc", ttc);
    int32_t c = font_load("fonts/pair.ttc");
    ASSERT_GE(c, 0);
    int32_t d = font_load("assets/fonts/Daemon.otf");
    EXPECT_EQ(font_width(c, 17, "Collection"), font_width(d, 17, "Collection"));
}

TEST(Fonts, WidthsAndFitting) {
    embedded_add_builtin_assets();
    int32_t f = font_load("assets/fonts/Daemon.otf");
    ASSERT_GE(f, 0);
    EXPECT_EQ(font_width(-1, 16, "abc"), 0);
    EXPECT_EQ(font_width(font_count(), 16, "abc"), 0);
    EXPECT_EQ(font_width(NAN, 16, "abc"), 0);
    double empty = font_width(f, 16, "");
    EXPECT_EQ(empty, 0);
    // The comparison above cannot tell -0.0 from 0.0, so the sign is checked apart. The sum of
    // advances starts at -0.0f, and empty text returns that start unchanged.
    EXPECT_TRUE(std::signbit(empty));
    float a = static_cast<float>(font_width(f, 16, "A")), v = static_cast<float>(font_width(f, 16, "V"));
    // The width is the single-precision sum of the advances from left to right, with no kerning
    // between A and V.
    EXPECT_EQ(font_width(f, 16, "AV"), -0.0f + a + v);
    EXPECT_EQ(font_width(f + 0.9, 16, "AV"), font_width(f, 16, "AV"));  // handles truncate
    // Doubling is exact in binary floating point, so no tolerance is needed; advances rounded to
    // whole pixels could break this.
    EXPECT_EQ(font_width(f, 32, "A"), 2 * font_width(f, 16, "A"));

    std::string text = "héllo wörld";
    double w = font_width(f, 16, text);
    // A width equal to the text's own still fits. At width 0 even the dots are dropped, while an
    // unknown font measures everything as 0 and so returns the text whole.
    EXPECT_EQ(px_fit(f, 16, w, text), text);
    EXPECT_EQ(px_fit(f, 16, 0, text), "");
    EXPECT_EQ(px_fit(-1, 16, 0, text), text);
    for (double width : {w - 1, w / 2, w / 3}) {
        std::string fit = px_fit(f, 16, width, text);
        ASSERT_GE(fit.size(), 2u);
        EXPECT_EQ(fit.substr(fit.size() - 2), "..");
        EXPECT_NE(fit[fit.size() - 3], '.');
        EXPECT_LE(font_width(f, 16, fit), width);
        EXPECT_EQ(text.compare(0, fit.size() - 2, fit, 0, fit.size() - 2), 0);
        // 0xC3 is the first UTF-8 byte of both accented letters; found just before the dots, it
        // would mean that a character was cut in two.
        EXPECT_NE(static_cast<uint8_t>(fit[fit.size() - 3]), 0xC3);  // never half of é or ö
    }
}

TEST(Fonts, FittingKeepsTheLongestPrefixThatFitsBesideTheDots) {
    embedded_add_builtin_assets();
    int32_t f = font_load("assets/fonts/Daemon.otf");
    ASSERT_GE(f, 0);
    // Mixed widths, two-byte characters and a stray continuation byte (drawn as U+FFFD),
    // one code point a piece.
    std::string text;
    // Byte offsets after each piece, the places where a cut is allowed. The stray byte ends at 8
    // and the first accented letter runs from 12 to 14, so 13 is never a candidate.
    std::vector<size_t> ends;
    for (const char* piece : {"W", "i", "d", "e", " ", "i", "i", "\x80", "M", "M", "l", " ", "\xC3\xA9", "\xC3\xB6", "W"}) {
        text += piece;
        ends.push_back(text.size());
    }
    double whole = font_width(f, 16, text);
    // The range runs past the whole width so that both outcomes are met: shortened text and text
    // returned untouched.
    for (double width = 0; width < whole + 4; width += 0.75) {
        std::string fit = px_fit(f, 16, width, text);
        if (whole <= width) {
            EXPECT_EQ(fit, text);
            continue;
        }
        // The answer is the longest code-point prefix whose text plus ".." measures at most the width.
        std::string want;
        // Ends are tried in rising order and a later fit overwrites an earlier one, so the longest
        // survives. When not even the first character fits beside the dots, the expected answer
        // stays empty, not bare dots.
        for (size_t end : ends)
            if (font_width(f, 16, text.substr(0, end) + "..") <= width) want = text.substr(0, end) + "..";
        EXPECT_EQ(fit, want) << width;
    }
    // A name of 100 KB is fitted in one pass (this finished in minutes before).
    std::string name(100000, 'W');
    std::string fit = px_fit(f, 16, 200, name);
    EXPECT_EQ(fit.substr(fit.size() - 2), "..");
    EXPECT_LE(font_width(f, 16, fit), 200);
}

TEST_F(FontCanvas, TextLandsWhereItsWidthSays) {
    embedded_add_builtin_assets();
    int32_t f = font_load("assets/fonts/Daemon.otf");
    ASSERT_GE(f, 0);
    px_text(canvas, f, 10, 5, 32, 0xFFFFFF, "HHHH");
    Ink k = ink();
    double width = font_width(f, 32, "HHHH");
    int baseline = static_cast<int>(std::lround(5 + font_ascender_px(f, 32)));
    EXPECT_GE(k.x0, 10);
    // The side bearings of H at this size are taken to be under 8 pixels, which lets the ink start
    // a little after the pen and end a little before the full advance.
    EXPECT_LT(k.x0, 10 + 8);
    EXPECT_LE(k.x1, 10 + width);
    EXPECT_GT(k.x1, 10 + width - 8);
    EXPECT_EQ(k.y1, baseline);  // H stands on the baseline
    EXPECT_GT(k.y0, 5);
    // One column in from the left edge, because the edge column itself may be only partly covered
    // and hence blended.
    EXPECT_EQ(pixel_at(canvas.surface, (k.x0 + 1), (k.y0 + k.y1) / 2), 0xFFFFFFu);  // a full stem pixel
}

TEST_F(FontCanvas, NothingForBadSizesOrOffCanvasText) {
    embedded_add_builtin_assets();
    int32_t f = font_load("assets/fonts/Daemon.otf");
    for (double size : {0.0, -4.0, double(NAN), double(INFINITY), 1e9, 4096.0}) px_text(canvas, f, 10, 5, size, 0xFFFFFF, "H");
    px_text(canvas, f, 301, 5, 16, 0xFFFFFF, "H");
    px_text(canvas, f, 10, 81, 16, 0xFFFFFF, "H");
    px_text(canvas, f, 10, -60, 16, 0xFFFFFF, "H");
    px_text(canvas, font_count(), 10, 5, 16, 0xFFFFFF, "H");
    px_text(canvas, f, 10, 5, 16, 0xFFFFFF, "");
    // The canvas is not cleared between the calls, so this single check covers all of them: one
    // stray pixel from any would show.
    EXPECT_EQ(ink().x0, -1);
    canvas.exists = false;
    px_text(canvas, f, 10, 5, 16, 0xFFFFFF, "H");
}

// Text as it was first drawn: each glyph's pixels (from the glyph cache, which drawing
// has filled) checked against the area and blended one at a time, the pen placed by the
// width of the text before it.
void text_one_pixel_at_a_time(Surface& s, const Pen& pen, int32_t font, float fx, float fy, float fs,
                              double colour, const std::vector<std::pair<uint32_t, std::string>>& chars) {
    Rgb rgb = color_to_rgb(pen, colour);
    DrawArea area = drawing_area(s, pen);
    // Skips text wholly below, above or right of the area, taking a line as 1.3 sizes high. At
    // size 16 and y -25 the line ends at -4.2, above row 0, and is skipped.
    if (fy > static_cast<float>(area.b) || fy + 1.3f * fs < static_cast<float>(area.t) || fx > static_cast<float>(area.r))
        return;
    // The baseline is rounded to the nearest row, while glyph columns below are floored. Mixing up
    // the two would shift text by a pixel.
    int64_t baseline = static_cast<int64_t>(std::round(fy + font_ascender_px(font, fs)));
    std::string before;
    for (const auto& [cp, bytes] : chars) {
        float advanced = static_cast<float>(font_width(font, fs, before));
        int64_t column = static_cast<int64_t>(std::floor(fx + advanced));
        // A glyph whose column equals the right edge is still handled, since a negative xmin can
        // bring its ink back inside. Stopping at the same column as the real drawing also matters
        // for the lookup below.
        if (column > area.r) break;
        // The key is the character and the exact bits of the float size. at() throws for a glyph
        // that was never cached, so px_text must already have drawn the same text at the same
        // size.
        const CachedGlyph& g = font_glyph_cache(font).at({cp, std::bit_cast<uint32_t>(fs)});
        // ymin is the height of the bitmap's bottom above the baseline, negative for descenders.
        // With baseline 30, ymin -3 and height 10, the top is row 23 and the last three rows, 30
        // to 32, hang below.
        int64_t top = baseline - (int64_t{g.ymin} + g.height);
        for (int32_t i = 0; i < g.height; i++)
            for (int32_t j = 0; j < g.width; j++) {
                int64_t x = column + g.xmin + j, y = top + i;
                uint8_t cover = g.coverage[static_cast<size_t>(i) * g.width + j];
                // Zero coverage must skip the pixel, not blend it: a blend would clear the top
                // byte of the old word.
                if (!area.contains(x, y) || cover == 0) continue;
                uint32_t& p = pixel_at(s, x, y);
                p = cover == 255 ? rgb_word(rgb) : old_blend_pixel(p, rgb, static_cast<float>(cover) / 255.0f);
            }
        before += bytes;
    }
}

// Random texts (Latin and CJK, in both fonts) at random sub-pixel places and sizes, cut by
// random clips and the canvas edges, in random colours and the theme remap, over random
// pixels, one plain colour or stripes of two (where the same colour meets the same old
// pixel again and again, in turn with other colours): the same pixels as glyph by glyph
// and pixel by pixel.
TEST(Fonts, TextEqualsThePixelByPixelBlend) {
    embedded_add_builtin_assets();
    const int32_t fonts[] = {font_load("assets/fonts/Daemon.otf"), font_load("assets/font.ttf")};
    ASSERT_GE(fonts[0], 0);
    ASSERT_GE(fonts[1], 0);
    const std::pair<uint32_t, std::string> pool[] = {{'A', "A"}, {'g', "g"}, {'1', "1"}, {' ', " "}, {'W', "W"},
                                                     {'.', "."}, {'j', "j"}, {0x5B57, "\xE5\xAD\x97"}};
    std::mt19937 rng(53);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int round = 0; round < 200; round++) {
        WindowCanvas a = make_canvas(120, 50), b = make_canvas(120, 50);
        const uint32_t plain = static_cast<uint32_t>(rng()) & 0xFFFFFF, other = static_cast<uint32_t>(rng()) & 0xFFFFFF;
        for (uint64_t i = 0; i < a.surface.pixels.size(); i++) {
            // Words of the noise keep their top byte now and then: no coverage leaves it.
            uint32_t noise = static_cast<uint32_t>(rng()) & (i % 5 ? 0xFFFFFF : 0xFFFFFFFF);
            // Rounds cycle through noise, one plain colour and stripes 9 pixels long. The stripes
            // follow the pixel index and 120 is no multiple of 18, so they shift from row to row.
            uint32_t p = round % 3 == 0 ? noise : round % 3 == 1 || i / 9 % 2 ? plain : other;
            a.surface.pixels.data()[i] = b.surface.pixels.data()[i] = p;
        }
        const double inks[] = {std::floor(uni(0, 0x1000000)), std::floor(uni(0, 0x1000000))};
        if (round % 3 == 0) same_random_clip(a, b, rng);
        a.pen.theme = b.pen.theme = round % 7 == 0;
        // Four texts are laid over each other before the comparison, so later ones also blend onto
        // pixels already drawn.
        for (int n = 0; n < 4; n++) {
            std::vector<std::pair<uint32_t, std::string>> chars;
            std::string text;
            for (int k = static_cast<int>(uni(1, 12)); k > 0; k--) {
                chars.push_back(pool[rng() % std::size(pool)]);
                text += chars.back().second;
            }
            int32_t font = fonts[rng() % 2];
            float x = static_cast<float>(uni(-30, 110)), y = static_cast<float>(uni(-25, 45));
            // The first text of each round keeps one size, so its glyphs come back from the cache
            // in later rounds; the others mostly bring new sizes.
            float size = n == 0 ? 13.0f : static_cast<float>(uni(6, 30));
            // 0xCDD0D8 is a colour the theme remaps. It meets the theme in rounds divisible by
            // both 5 and 7, such as 0 and 35. Other odd rounds reuse the round's two inks, so the
            // same blend recurs.
            double colour = round % 5 == 0 ? 0xCDD0D8 : round % 2 ? inks[rng() % 2] : std::floor(uni(0, 0x1000000));
            px_text(a, font, x, y, size, colour, text);
            text_one_pixel_at_a_time(b.surface, b.pen, font, x, y, size, colour, chars);
        }
        ASSERT_TRUE(std::equal(a.surface.pixels.data(), a.surface.pixels.data() + a.surface.pixels.size(),
                               b.surface.pixels.data()))
            << "round " << round;
    }
}

TEST_F(FontCanvas, GlyphCachePerCharacterAndExactSize) {
    embedded_add_builtin_assets();
    int32_t f = font_load("assets/font.ttf");
    // Earlier tests may have left glyphs in this font's cache, so growth is checked and not the
    // absolute size.
    size_t before = font_glyph_cache(f).size();
    px_text(canvas, f, 0, 0, 16, 0xFFFFFF, "字");
    px_text(canvas, f, 0, 0, 16, 0xFFFFFF, "字");
    EXPECT_EQ(font_glyph_cache(f).size(), before + 1);
    px_text(canvas, f, 0, 0, 16.5, 0xFFFFFF, "字");
    EXPECT_EQ(font_glyph_cache(f).size(), before + 2);
    // The pen stops at the first glyph whose column is past the right edge: later
    // characters are never rasterized.
    canvas.pen.clip_on = 1;
    canvas.pen.clip_x0 = 0, canvas.pen.clip_y0 = 0, canvas.pen.clip_x1 = 20, canvas.pen.clip_y1 = 80;
    size_t n = font_glyph_cache(f).size();
    px_text(canvas, f, 0, 0, 16, 0xFFFFFF, "一二三四五六七八九十");
    size_t drawn = font_glyph_cache(f).size() - n;
    EXPECT_GE(drawn, 1u);
    // With advances of about 16, columns 0 and 16 lie left of the edge at 20 and column 32 lies
    // past it. The bound leaves room for one glyph more, far short of the ten given.
    EXPECT_LE(drawn, 3u);
    for (int y = 0; y < 80; y++)
        for (int x = 20; x < 300; x++) ASSERT_EQ(pixel_at(canvas.surface, x, y), 0u);
}

}  // namespace

namespace {

// Appends the low n bytes of v, highest first: 500 in two bytes becomes 0x01, 0xF4.
void be(std::vector<uint8_t>& b, uint32_t v, int n) {
    for (int i = n - 1; i >= 0; i--) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A two-glyph OpenType font with CFF outlines: .notdef, and "A" drawn as a square
// of 100 x 100 units on the baseline, advance 500 of 1000 units per em.
std::vector<uint8_t> tiny_cff_font() {
    std::vector<uint8_t> a_glyph = {139, 139, 21, 239, 139, 5, 139, 239, 5, 39, 139, 5, 14};
    std::vector<uint8_t> cff = {1, 0, 4, 1};
    cff.insert(cff.end(), {0, 1, 1, 1, 2, 'X'});                       // names
    // The 25 is the sum of what comes before the charstrings: 4 bytes of header, 6 of names, 11 of
    // top dict and 4 of empty indexes. A change in the length of any of these must change it too.
    cff.insert(cff.end(), {0, 1, 1, 1, 7, 29, 0, 0, 0, 25, 17});       // top dict: charstrings at 25
    cff.insert(cff.end(), {0, 0, 0, 0});                               // strings, global subroutines
    // Offsets in this index count from 1. The one-byte .notdef takes 1 to 2, and the 13 bytes of A
    // take 2 to 15.
    cff.insert(cff.end(), {0, 2, 1, 1, 2, static_cast<uint8_t>(2 + a_glyph.size()), 14});
    cff.insert(cff.end(), a_glyph.begin(), a_glyph.end());

    std::vector<uint8_t> head;
    be(head, 0x00010000, 4);
    head.resize(54, 0);
    head[18] = 1000 >> 8, head[19] = 1000 & 0xFF;
    std::vector<uint8_t> hhea;
    be(hhea, 0x00010000, 4);
    be(hhea, 800, 2);
    be(hhea, static_cast<uint16_t>(-200), 2);
    hhea.resize(34, 0);
    // The number of advance entries, which has to match the two written to hmtx and the glyph
    // count in maxp.
    be(hhea, 2, 2);
    std::vector<uint8_t> hmtx;
    for (int g = 0; g < 2; g++) be(hmtx, 500, 2), be(hmtx, 0, 2);
    std::vector<uint8_t> maxp;
    be(maxp, 0x00005000, 4);
    be(maxp, 2, 2);
    std::vector<uint8_t> cmap;
    be(cmap, 0, 2), be(cmap, 1, 2), be(cmap, 3, 2), be(cmap, 1, 2), be(cmap, 12, 4);
    // A code plus its segment's delta, modulo 65536, gives the glyph: 65 - 64 = 1 for A, and the
    // closing 0xFFFF + 1 wraps to 0, .notdef. The 32 is the byte length of these 16 values.
    for (uint32_t v : {4u, 32u, 0u, 4u, 4u, 1u, 0u, 65u, 0xFFFFu, 0u, 65u, 0xFFFFu, uint32_t(uint16_t(-64)), 1u, 0u, 0u})
        be(cmap, v, 2);

    std::vector<std::pair<const char*, std::vector<uint8_t>*>> tables = {
        {"CFF ", &cff}, {"cmap", &cmap}, {"head", &head}, {"hhea", &hhea}, {"hmtx", &hmtx}, {"maxp", &maxp}};
    std::vector<uint8_t> font = {'O', 'T', 'T', 'O'};
    be(font, static_cast<uint32_t>(tables.size()), 2);
    be(font, 0, 6);
    // Data starts after the header and six directory entries, at 12 + 96 = 108.
    uint32_t offset = 12 + 16 * static_cast<uint32_t>(tables.size());
    for (auto& [tag, data] : tables) {
        font.insert(font.end(), tag, tag + 4);
        be(font, 0, 4);
        be(font, offset, 4);
        be(font, static_cast<uint32_t>(data->size()), 4);
        // The entry keeps the true length, but the next offset is rounded up to 4: the 45 bytes of
        // CFF take 48, so cmap starts at 156. The loop below must use the same table order and
        // padding, or the offsets point at the wrong data.
        offset += static_cast<uint32_t>((data->size() + 3) & ~size_t{3});
    }
    for (auto& [tag, data] : tables) {
        font.insert(font.end(), data->begin(), data->end());
        font.resize((font.size() + 3) & ~size_t{3}, 0);
    }
    return font;
}

TEST_F(FontCanvas, OpenTypeWithCffOutlines) {
    auto bytes = tiny_cff_font();
    embedded_add_owned("fonts/tiny.otf", bytes);
    int32_t f = font_load("fonts/tiny.otf");
    ASSERT_GE(f, 0);
    // At size 1000 one unit is one pixel, so two advances of 500 make 1000.
    EXPECT_EQ(font_width(f, 1000, "AA"), 1000);
    px_text(canvas, f, 10, 0, 100, 0xFFFFFF, "A");
    Ink k = ink();
    // Size 100 makes a unit a tenth of a pixel: the square is 10 pixels wide from the pen at 10,
    // and stands on row 80.
    EXPECT_EQ(k.x0, 10);
    EXPECT_EQ(k.x1, 20);
    EXPECT_EQ(k.y1, 80);  // baseline at the ascender, 800 units
    EXPECT_EQ(k.y0, 70);
    EXPECT_EQ(pixel_at(canvas.surface, 15, 75), 0xFFFFFFu);

    // Charstrings placed past the end of the table: refused before the parser runs.
    auto far = bytes;
    size_t cff_at = be32(far, table_record(far, 0, "CFF ") + 8);
    // Overwrites the low byte of the offset, turning 25 into 127. The table is only 45 bytes long,
    // yet 127 bytes past its start is still inside the 308-byte file, so comparing with the file's
    // length alone would not catch it.
    far[cff_at + 4 + 6 + 5 + 4] = 0x7F;  // the 4-byte charstrings offset
    embedded_add_owned("fonts/far.otf", far);
    EXPECT_EQ(font_load("fonts/far.otf"), -1);
}

}  // namespace
