/*
 * Checks the drawing, text, clip and hover helpers of rt through the raster calls they make. The
 * fixture's raster logs calls with their arguments, and the tests compare whole sequences or pick
 * calls by op and index. The log grows until it is cleared, so a check that counts or indexes
 * calls clears it first when earlier calls would get in the way. One test turns recording off and
 * compares pixels on real canvases instead. Hover checks place the pointer with begin() and pass
 * the block flag and the tip through the shared rt keys.
 */
#include <gtest/gtest.h>

#include "rt/ds.h"
#include "rt/theme.h"
#include "tests/gfx/canvas_fixture.h"
#include "tests/rt/rt_fixture.h"

using namespace gfx;
using namespace runtime;
using namespace host;

namespace {

namespace k = rt::keys;
using Draw = RtTest;
constexpr double kCol = 0x336699;

// Row r runs from x 0 to the slanted edge: row 0 is 10 wide and row 9 is 1 wide. Row 10 would have
// no width and gets no call.
TEST_F(Draw, TriangleRows) {
    rt::g_tri(0, 0, 10, 0, 0, 10, kCol);
    std::vector<RasterCall> expect;
    for (int r = 0; r < 10; r++) expect.push_back({"hline", args({0, double(r), double(10 - r), kCol, 1}), ""});
    EXPECT_EQ(raster.calls, expect);

    struct Case {
        const char* name;
        std::array<double, 6> v;
        size_t rows;
    };
    // The six numbers are x, y pairs. A triangle without height draws nothing, and 4000 rows is
    // the tallest accepted: one row more drops the whole triangle instead of cutting it.
    const Case cases[] = {
        {"flat at 10.2", {0, 10.2, 5, 10.2, 9, 10.2}, 0},
        {"4000 rows", {0, 0, 1, 4000, 0, 4000}, 4000},
        {"4001 rows", {0, 0, 1, 4001, 0, 4001}, 0},
        {"sliver", {5, 0, 5.2, 10, 5.1, 20}, 20},  // one pixel on every row
    };
    for (const Case& c : cases) {
        raster.calls.clear();
        rt::g_tri_a(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], kCol, 0.5);
        EXPECT_EQ(raster.calls.size(), c.rows) << c.name;
        for (const RasterCall& h : raster.calls) {
            // The sliver is at most 0.2 wide, yet its rows must each cover a pixel, or thin shapes
            // would break into gaps.
            EXPECT_GE(h.args[2], 1);
            EXPECT_EQ(h.args[4], 0.5);
        }
    }
    raster.calls.clear();
    rt::g_diamond(50, 50, 0, kCol);
    EXPECT_TRUE(raster.calls.empty());
    rt::g_diamond(50, 50.5, 2, kCol);
    // rows 48 to 50 from the upper half, 50 to 52 from the lower: row 50 samples cy in both
    std::vector<double> rows;
    for (const RasterCall& h : raster.calls) rows.push_back(h.args[1]);
    EXPECT_EQ(rows, (std::vector<double>{48, 49, 50, 50, 51, 52}));
}

TEST_F(Draw, TextHelpersMeasureAndPlace) {
    rt::put(k::font, 1);
    // Centring on x 100 starts the text at 100 - 20 / 2 = 90, right alignment at 100 - 20 = 80.
    rt::g_text_c(100, 5, 10, kCol, "abcd");  // 20 wide
    rt::g_text_r(100, 5, 10, kCol, "abcd");
    EXPECT_EQ(raster.of("text")[0].args[1], 90);
    EXPECT_EQ(raster.of("text")[1].args[1], 80);
    raster.calls.clear();
    // every word alone is 15 wide, two together 35: one word per line
    EXPECT_EQ(rt::g_text_wrap(0, 0, 30, 10, kCol, "one two six"), 3 * 14);
    EXPECT_EQ(raster.of("text").size(), 3u);
    // Lines are 14 apart at size 10, so the third starts at 2 x 14. The return value is the full
    // height, 3 x 14.
    EXPECT_EQ(raster.of("text")[2].args[2], 28);
    raster.calls.clear();
    EXPECT_EQ(rt::g_text_wrap(0, 0, 30, 10, kCol, ""), 0);
    EXPECT_TRUE(raster.of("text").empty());
    // Text that fits on one line keeps its double space.
    EXPECT_EQ(rt::g_text_wrap(0, 0, 200, 10, kCol, "a  b"), 14);
    EXPECT_EQ(raster.of("text")[0].text, "a  b");
    raster.calls.clear();
    // Four glyphs of 5 pixels fit in 20 and the two dots count among them, which leaves two
    // letters.
    rt::g_text_wrap(0, 0, 20, 10, kCol, "unbreakable");  // cut, never broken
    EXPECT_EQ(raster.of("text")[0].text, "un..");
}

TEST_F(Draw, HatchStrokesAndClip) {
    rt::ds_hatch(0, 10, 40, 20, kCol, 0, 4, 1);
    std::vector<RasterCall> expect = {{"clip", args({0, 10, 40, 20}), ""}};
    // The first stroke lies half a gap below the top edge, 10 + 4 / 2 = 12, and the rest follow 4
    // apart down to the last one above 30. They overshoot the rectangle by its width on both
    // sides, so the clip has to be set before them and lifted after.
    for (double y : {12, 16, 20, 24, 28}) expect.push_back({"line", args({-40, y, 80, y, kCol, 1}), ""});
    expect.push_back({"unclip", {}, ""});
    EXPECT_EQ(raster.calls, expect);

    raster.calls.clear();
    rt::ds_hatch(0, 0, 10, 20, kCol, 0, 0, 1);
    EXPECT_EQ(raster.of("line").size(), 20u);  // a gap of 0 is 1
    raster.calls.clear();
    // A negative gap is raised to 1 too; otherwise the sweep would move away from the far edge.
    rt::ds_hatch(0, 0, 10, 20, kCol, 0, -3, 1);
    EXPECT_EQ(raster.of("line").size(), 20u);

    raster.calls.clear();
    rt::ds_crosshatch(0, 0, 0, 20, kCol, 3, 1);
    rt::ds_hatch(0, 0, 5, 0.5, kCol, 45, 3, 1);
    EXPECT_TRUE(raster.calls.empty());  // nothing drawn, clip untouched

    rt::u_clip(0, 0, 100, 100);
    raster.calls.clear();
    // The hatch narrows the clip while the caller's is active. It has to put the caller's clip
    // back rather than lift clipping, or later drawing would spill out of the 100 x 100 area.
    rt::ds_hatch(200, 0, 10, 10, kCol, 45, 3, 1);
    auto clips = raster.of("clip");
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].args[2], 0);  // wholly outside: zero width
    EXPECT_EQ(clips[1], (RasterCall{"clip", args({0, 0, 100, 100}), ""}));
}

TEST_F(Draw, NarrowClipAndItsEnd) {
    rt::u_clip(0, 0, 100, 100);
    raster.calls.clear();
    // The new clip is the overlap with the active one: 50 to 150 cut at 100 leaves 50. Ending it
    // returns to the clip of u_clip or, once u_unclip has removed that, to no clip.
    rt::ds_clip_to(50, 50, 100, 100);
    rt::ds_clip_end();
    rt::u_unclip();
    rt::ds_clip_end();
    EXPECT_EQ(raster.calls, (std::vector<RasterCall>{{"clip", args({50, 50, 50, 50}), ""},
                                                     {"clip", args({0, 0, 100, 100}), ""},
                                                     {"unclip", {}, ""},
                                                     {"unclip", {}, ""}}));
    // hover still follows the logical clip only
    begin(150, 50, false, 0);
    // The pointer at x 150 is inside the 200 wide rectangle but outside the clip. u_hot refuses
    // it, while u_in looks at the rectangle alone.
    rt::u_clip(0, 0, 100, 100);
    EXPECT_FALSE(rt::u_hot(0, 0, 200, 200));
    EXPECT_TRUE(rt::u_in(0, 0, 200, 200));
    rt::u_unclip();
    EXPECT_TRUE(rt::u_hot(0, 0, 200, 200));
}

TEST_F(Draw, HoverEdges) {
    begin(10, 10, false, 0);
    // Left and top edges belong to the rectangle, right and bottom ones do not, so a pointer on
    // the border of two neighbours hits just one. The block flag stops u_hot but not u_in.
    EXPECT_TRUE(rt::u_hot(10, 10, 5, 5));
    EXPECT_FALSE(rt::u_hot(5, 5, 5, 5));
    EXPECT_FALSE(rt::u_hot(10, 10, 0, 0));
    rt::put(k::blk, 1);
    EXPECT_FALSE(rt::u_hot(10, 10, 5, 5));
    EXPECT_TRUE(rt::u_in(10, 10, 5, 5));
    rt::u_tip(rt::text("first"));
    rt::u_tip(rt::text("second"));
    EXPECT_EQ(rt::display(rt::get_value(k::tip)), "second");
}

// A hatch across a huge rectangle: only the strokes that can show are drawn, and the
// pixels are those of the same strokes over a rectangle just past the canvas.
TEST_F(Draw, HugeHatchDrawsWhatShows) {
    // The number of strokes has to follow the canvas and not the width, since a loop across 1e300
    // pixels would not end.
    for (double w : {1e9, 1e18, 1e300}) {
        raster.calls.clear();
        rt::ds_hatch(0, 0, w, 20, kCol, 45, 4, 0.3);
        auto lines = raster.of("line");
        EXPECT_GT(lines.size(), 0u) << w;
        EXPECT_LT(lines.size(), 400u) << w;  // about (1280 + 20) / (4 / 0.7)
        EXPECT_EQ(raster.calls.back().op, "unclip");
    }
    // Far from the origin a step of the gap no longer moves the sweep.
    raster.calls.clear();
    // Doubles near 1e17 are 16 apart, so adding a step of about 5.7 rounds back to the same
    // number. The sweep then needs a limit on its strokes to end at all.
    rt::ds_hatch(1e17, 0, 50, 20, kCol, 45, 4, 0.3);
    EXPECT_LE(raster.of("line").size(), 4097u);

    for (double ang : {90.0, 45.0}) {
        WindowCanvas huge = make_canvas(200, 60), small = make_canvas(200, 60);
        // The strokes now go to the canvas set below, and the raster's size is made to match its
        // 200 x 60.
        raster.record = false;
        raster.width = 200;
        raster.height = 60;
        raster.canvas = &huge;
        rt::ds_hatch(0, 0, 1e7, 40, kCol, ang, 4, 1);
        raster.canvas = &small;
        // the same sweep start (the corner at the origin) and far fewer strokes
        rt::ds_hatch(0, 0, 240, 40, kCol, ang, 4, 1);
        int differ = 0;
        const PixelArray &a = huge.surface.pixels, &b = small.surface.pixels;
        for (uint64_t i = 0; i < a.size(); i++) differ += a.data()[i] != b.data()[i];
        EXPECT_EQ(differ, 0) << ang;
        // Two blank canvases would also be equal, so this proves that strokes were drawn.
        EXPECT_GT(count_not(huge.surface), 1000) << ang;
    }
    // Both canvases were locals of the loop body and are gone, so the pointer must not outlive
    // them.
    raster.canvas = nullptr;
}

TEST_F(Draw, BracketsOnTheEdgePixels) {
    // The far edge pixel is 10 + 20 - 1 = 29, and arms of 4 that end there start at 26.
    rt::ds_brackets(10, 10, 20, 20, 4, kCol);
    EXPECT_EQ(raster.calls, (std::vector<RasterCall>{
                                {"hline", args({10, 10, 4, kCol, 1}), ""}, {"vline", args({10, 10, 4, kCol, 1}), ""},
                                {"hline", args({26, 10, 4, kCol, 1}), ""}, {"vline", args({29, 10, 4, kCol, 1}), ""},
                                {"hline", args({10, 29, 4, kCol, 1}), ""}, {"vline", args({10, 26, 4, kCol, 1}), ""},
                                {"hline", args({26, 29, 4, kCol, 1}), ""}, {"vline", args({29, 26, 4, kCol, 1}), ""}}));
}

TEST_F(Draw, TileSizes) {
    double mixed = rt::c_mix(kCol, rt::theme::tile_text_mix, 0.3);
    struct Case {
        double s;
        bool dark;
        double arm, text_size, colour;
        size_t draws;
    };
    // Arms are about a quarter of the tile. The two smaller sizes, and the dark tile, draw the
    // letter twice; a dark tile's letter has colour 0 instead of the mix.
    const Case cases[] = {
        {16, false, 4, 12.8, kCol, 1}, {12, false, 3, 9.6, kCol, 1}, {10, false, 2, 8.8, mixed, 2},
        {8, false, 2, 7, mixed, 2},    {10, true, 2, 8.8, 0, 2},
    };
    for (const Case& c : cases) {
        raster.calls.clear();
        rt::ds_tile(0, 0, c.s, "A", kCol, c.dark);
        EXPECT_EQ(raster.of("outline")[0], (RasterCall{"outline", args({0, 0, c.s, c.s, kCol, 0.7}), ""}));
        EXPECT_EQ(raster.of("hline")[0].args[2], c.arm) << c.s;
        auto text = raster.of("text");
        ASSERT_EQ(text.size(), c.draws) << c.s;
        EXPECT_DOUBLE_EQ(text[0].args[3], c.text_size) << c.s;
        EXPECT_EQ(text[0].args[4], c.colour) << c.s;
        EXPECT_DOUBLE_EQ(text[0].args[1], (c.s - c.text_size * 0.5) * 0.5);  // centred: one glyph
    }
}

TEST_F(Draw, WordChips) {
    // Each letter takes its size plus 1, also the last: 2 x 11 = 22, with the second tile at 10 +
    // 11 = 21.
    EXPECT_EQ(rt::ds_word(10, 20, 10, "ab", kCol, false), 22);
    EXPECT_EQ(rt::ds_word_w(10, "ab"), 22);
    auto outlines = raster.of("outline");
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[1].args[0], 21);
    EXPECT_TRUE(raster.of("line").empty());

    raster.calls.clear();
    rt::ds_word(10, 20, 10, "ab", kCol, true);
    auto clips = raster.of("clip");
    ASSERT_EQ(clips.size(), 2u);
    // The hatch stays one pixel inside the outline: it starts at 11, 21 and is 10 - 2 = 8 wide.
    EXPECT_EQ(clips[0], (RasterCall{"clip", args({11, 21, 8, 8}), ""}));
    for (const RasterCall& l : raster.of("line")) EXPECT_EQ(l.args[5], 0.7);
    // the hatch comes before the tile's letter
    EXPECT_EQ(raster.drawing()[0].op, "clip");

    raster.calls.clear();
    // At size 2 that inset leaves no interior, so the hatch is skipped while the outlines stay.
    EXPECT_EQ(rt::ds_word(0, 0, 2, "ab", kCol, true), 6);
    EXPECT_TRUE(raster.of("line").empty());
    EXPECT_EQ(raster.of("outline").size(), 2u);

    raster.calls.clear();
    // Length counts characters, not UTF-8 bytes, or these two would give five tiles.
    EXPECT_EQ(rt::ds_word(0, 0, 10, "é√", kCol, false), 22);
    EXPECT_EQ(raster.of("text")[0].text, "é");
    EXPECT_EQ(rt::ds_word(0, 0, 10, rt::num(42), kCol, true), 0);  // a number has no length
    EXPECT_EQ(rt::ds_word_w(10, rt::num(42)), 0);
}

TEST_F(Draw, Cards) {
    // Title tiles are 13 apart, so "ab" returns 26. The bar adds 5 on either side, 36 in all, and
    // its 14 rows from y 13 are centred on the card's top edge at 20.
    Value w = rt::ds_card(0, 20, 100, 60, kCol, rt::text("ab"));
    EXPECT_EQ(rt::to_num(w), 26);
    EXPECT_EQ(raster.of("rect")[0], (RasterCall{"rect", args({14, 13, 36, 14, rt::theme::card_title_bar, 1}), ""}));
    auto outlines = raster.of("outline");
    ASSERT_EQ(outlines.size(), 4u);
    EXPECT_EQ(outlines[1], (RasterCall{"outline", args({3, 23, 94, 54, kCol, 0.35}), ""}));
    EXPECT_EQ(outlines[2].args[0], 19);
    EXPECT_EQ(outlines[2].args[1], 14);
    EXPECT_EQ(outlines[3].args[0], 32);
    EXPECT_EQ(raster.of("hline")[0].args[2], 10);  // card corner arms

    raster.calls.clear();
    // An empty title and a missing one differ: the empty text returns none and draws no bar, while
    // none as the title still draws a bar of just the 10 pixels of padding.
    EXPECT_TRUE(rt::ds_card(0, 20, 100, 60, kCol, rt::text("")).is_none());
    EXPECT_EQ(raster.of("outline").size(), 2u);
    EXPECT_TRUE(raster.of("rect").empty());

    raster.calls.clear();
    EXPECT_EQ(rt::to_num(rt::ds_card(0, 20, 100, 60, kCol, Value::none())), 0);
    EXPECT_EQ(raster.of("rect")[0].args[2], 10);
}

}  // namespace
