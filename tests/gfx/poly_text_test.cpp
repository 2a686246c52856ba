/*
 * Checks polygon filling and 8-pixel bitmap text by drawing on small black canvases, then counting
 * or probing pixels against values worked out by hand. The pen passed to a draw call carries the
 * clip. Counts catch stray pixels that single probes would miss, and where a canvas is reused the
 * expected count includes what earlier calls left.
 */
#include <cmath>

#include "gfx/raster.h"
#include "tests/gfx/canvas_fixture.h"

using namespace gfx;

TEST(Polygon, TrianglesSquaresAndStars) {
    WindowCanvas c = make_canvas(16, 16);
    PointD tri[] = {{0, 0}, {10, 0}, {0, 10}};
    draw_poly_fill(c.surface, c.pen, tri, 3, 0xFFFFFF);
    // Row y holds 10 - y pixels, so the total is 10 + 9 + ... + 1 = 55.
    EXPECT_EQ(count_not(c.surface), 55);
    for (int y = 0; y < 10; y++) {
        EXPECT_EQ(px(c.surface, 9 - y, y), 0xFFFFFFu) << y;
        EXPECT_EQ(px(c.surface, 10 - y, y), 0u) << y;
    }

    WindowCanvas s = make_canvas(16, 16);
    PointD square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    draw_poly_fill(s.surface, s.pen, square, 4, 0xFF);
    EXPECT_EQ(count_not(s.surface), 100);
    // Two points enclose nothing, so the 100 pixels of 0xFF must stay as they are.
    draw_poly_fill(s.surface, s.pen, square, 2, 0xFF00);
    EXPECT_EQ(count_not(s.surface, 0xFF), 256 - 100);

    // A self-crossing star: the points are filled, the centre pentagon is open.
    WindowCanvas st = make_canvas(64, 64);
    PointD star[5];
    for (int i = 0; i < 5; i++) {
        double a = -M_PI / 2 + i * 4 * M_PI / 5;
        // Stepping 144 degrees visits every second tip, so the edges cross and wind twice round
        // the centre, which an even-odd fill leaves open.
        star[i] = {32 + 30 * std::cos(a), 32 + 30 * std::sin(a)};
    }
    draw_poly_fill(st.surface, st.pen, star, 5, 0xFFFFFF);
    EXPECT_EQ(px(st.surface, 32, 33), 0u);
    EXPECT_EQ(px(st.surface, 32, 6), 0xFFFFFFu);

    WindowCanvas e = make_canvas(8, 8);
    PointD above[] = {{0, -9}, {8, -9}, {4, -1}};
    draw_poly_fill(e.surface, e.pen, above, 3, 0xFF);
    PointD inf[] = {{0, 0}, {INFINITY, 0}, {4, 4}};
    draw_poly_fill(e.surface, e.pen, inf, 3, 0xFF);
    EXPECT_EQ(count_not(e.surface), 0);
    PointD tall[] = {{0, 0}, {4, 0}, {4, 100}, {0, 100}};
    // The clip's far edges are exclusive: 2 columns by 3 rows give 6 pixels.
    e.pen.clip_on = 1, e.pen.clip_x0 = 1, e.pen.clip_y0 = 2, e.pen.clip_x1 = 3, e.pen.clip_y1 = 5;
    draw_poly_fill(e.surface, e.pen, tall, 4, 0xFF);
    EXPECT_EQ(count_not(e.surface), 6);
}

TEST(Text8, GlyphBitsScaleAndColour) {
    WindowCanvas c = make_canvas(32, 16);
    px_text8(c.surface, c.pen, 0, 0, 0xFFFFFF, "A", 2);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 16; x++)
            EXPECT_EQ(px(c.surface, x, y), (x >= 4 && x < 8) ? 0xFFFFFFu : 0u) << x << "," << y;
    EXPECT_EQ(px(c.surface, 16, 0), 0u);

    struct Case {
        double scale;
        int cell;
    } scales[] = {{0, 8}, {-3, 8}, {2.9, 16}, {NAN, 8}};
    // A scale is cut to a whole number and held to at least 1: 2.9 gives 2, so '|' covers 12 * 2 *
    // 2 = 48 pixels, and NaN gives 1.
    for (const Case& k : scales) {
        WindowCanvas s = make_canvas(32, 16);
        px_text8(s.surface, s.pen, 0, 0, 0x1FFFFFF, "|", k.scale);
        // '|' is column 3 and 4 of rows 0-2, 4-6: its width in pixels is two columns.
        EXPECT_EQ(px(s.surface, 3 * k.cell / 8, 0), 0xFFFFFFu) << k.scale;
        EXPECT_EQ(count_not(s.surface), 12 * (k.cell / 8) * (k.cell / 8)) << k.scale;
    }

    WindowCanvas u = make_canvas(40, 8);
    // The literal is split because "\xa9A" would be read as one longer hex escape.
    px_text8(u.surface, u.pen, 0, 0, 0xFF, "\xc3\xa9" "A", 1);  // two blank cells, then A at x 16
    EXPECT_EQ(px(u.surface, 16 + 2, 0), 0xFFu);
    EXPECT_EQ(count_not(u.surface), 28);  // A has 28 set bits

    WindowCanvas clip = make_canvas(16, 8);
    clip.pen.clip_on = 1, clip.pen.clip_x0 = 0, clip.pen.clip_y0 = 0, clip.pen.clip_x1 = 3, clip.pen.clip_y1 = 8;
    px_text8(clip.surface, clip.pen, -2, 0, 0xFF, "A", 1);
    for (int y = 0; y < 8; y++)
        for (int x = 3; x < 16; x++) EXPECT_EQ(px(clip.surface, x, y), 0u);
}
