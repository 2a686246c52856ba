/*
 * Checks icon_draw through a raster that records its calls: the exact shapes of sample icons, the
 * clip test, names that draw nothing, and the full list of names. Filled triangles are recorded as
 * hline rows, so they are measured by the area they cover or left out, while other shapes are
 * compared call by call and in order. Calls pile up in the raster and clip settings stay in the
 * store, so tests clear them before each draw that has to stand alone.
 */
#include <algorithm>
#include <set>

#include "rt/icons.h"
#include "rt/theme.h"
#include "tests/rt/rt_fixture.h"

using namespace runtime;
using namespace host;

namespace {

namespace k = rt::keys;
using Icons = RtTest;

// Three different channel bytes, so swapped channels would show up in a comparison.
constexpr double C = 0x123456;
constexpr double h = 10;  // the half-size of the samples of size 20

// x1 is the end of the widest reach, start plus width, whereas y1 is the last row itself.
struct Span {
    double x0, x1, y0, y1;
    bool operator==(const Span&) const = default;
};
// The rows and columns a run of filled triangle rows covers.
Span span_of(const std::vector<RasterCall>& hlines) {
    // Starts inside out so that the first row replaces all four limits; with no rows x0 stays
    // above x1.
    Span s{1e9, -1e9, 1e9, -1e9};
    for (const RasterCall& h : hlines) {
        s.x0 = std::min(s.x0, h.args[0]);
        s.x1 = std::max(s.x1, h.args[0] + h.args[2]);
        s.y0 = std::min(s.y0, h.args[1]);
        s.y1 = std::max(s.y1, h.args[1]);
    }
    return s;
}

TEST_F(Icons, LoopAtSizeZeroKeepsItsFixedPixels) {
    // At size 0 the parts that scale with the size vanish, which leaves only the offsets given in
    // whole pixels.
    rt::icon_draw("loop", 50, 50, 0, C);
    std::vector<RasterCall> lines = raster.of("line");
    std::vector<RasterCall> want = {
        {"line", args({52, 50, 49, 50, C, 1}), ""},
        {"line", args({49, 50, 49, 49, C, 1}), ""},
        {"line", args({51, 50, 48, 50, C, 1}), ""},
        {"line", args({51, 51, 51, 50, C, 1}), ""},
    };
    EXPECT_EQ(lines, want);
    // Two arrow heads: rows 47 to 52, (46, 47) (46, 53) (51, 50) and (54, 47) (54, 53) (49, 50).
    std::vector<RasterCall> rows = raster.of("hline");
    // Two heads of six rows each. This must hold before the rows are split at the sixth, which
    // would otherwise run past the end.
    ASSERT_EQ(rows.size(), 12u);
    std::vector<RasterCall> first(rows.begin(), rows.begin() + 6), second(rows.begin() + 6, rows.end());
    Span a = span_of(first), b = span_of(second);
    EXPECT_EQ(a.y0, 47);
    // The lower corners are at y = 53, but the last filled row is 52: the bottom edge is not part
    // of the fill.
    EXPECT_EQ(a.y1, 52);
    EXPECT_EQ(a.x0, 46);
    // The tip is at x = 51, but a filled row need not reach the corner exactly, so one pixel of
    // play is allowed here and for the other head's tip at 49.
    EXPECT_GE(a.x1, 50);
    EXPECT_LE(a.x1, 51);
    EXPECT_EQ(b.y0, 47);
    EXPECT_EQ(b.y1, 52);
    EXPECT_GE(b.x0, 49);
    EXPECT_LE(b.x0, 50);
    EXPECT_EQ(b.x1, 54);
    for (const RasterCall& r : rows) EXPECT_EQ(r.args[3], C);
}

TEST_F(Icons, RecordedShapesOfSampleIcons) {
    struct Case {
        const char* name;
        std::vector<RasterCall> want;
    };
    // "home" and "build" make their gaps by painting over in the background colour, so the order
    // of those calls matters and the gap is not transparent.
    const double bg = rt::theme::background;
    // Shapes are drawn at (100, 100) with size 20. The strokes of "x" reach 0.7·h = 7 from the
    // centre, 93 to 107, and are repeated one pixel to the right to look thicker. Lengths that do
    // not scale, such as the 1.5 of "text", are fixed pixels.
    const Case cases[] = {
        {"x",
         {{"line", args({93, 93, 107, 107, C, 1}), ""},
          {"line", args({93, 107, 107, 93, C, 1}), ""},
          {"line", args({94, 93, 108, 107, C, 1}), ""},
          {"line", args({94, 107, 108, 93, C, 1}), ""}}},
        {"text",
         {{"rect", args({92, 92, 16, 1.5, C, 1}), ""},
          {"rect", args({99.25, 92, 1.5, 16, C, 1}), ""},
          {"rect", args({97, 107, 6, 1.5, C, 1}), ""}}},
        // "?" is 8 wide at size 16 in the fixed metrics, centred on x.
        {"help",
         {{"rrect_outline", args({91, 91, 18, 18, 9, C, 1}), ""}, {"text", args({0, 96, 100 - 0.55 * h, 0.8 * 20, C}), "?"}}},
        {"script", {{"text", args({0, 100 - 9.5, 100 - 0.42 * 20, 0.95 * 20, C}), "{}"}}},
        {"button", {{"rrect", args({91, 95, 18, 10, 3, C, 1}), ""}}},
        {"panel",
         {{"rrect_outline", args({91, 93, 18, 14, 2, C, 1}), ""}, {"rect", args({91, 93, 18, 3.5, C, 1}), ""}}},
        {"key_off",
         {{"line", args({92.5, 100, 100, 92.5, C, 1}), ""},
          {"line", args({100, 92.5, 107.5, 100, C, 1}), ""},
          {"line", args({107.5, 100, 100, 107.5, C, 1}), ""},
          {"line", args({100, 107.5, 92.5, 100, C, 1}), ""}}},
        {"orbit",
         {{"disc", args({100, 100, 3, C, 1}), ""},
          {"ring", args({100, 100, 9, C, 1}), ""},
          {"disc", args({109, 100, 2, C, 1}), ""}}},
        {"gear",
         {{"ring", args({100, 100, 5.5, C, 1}), ""},
          {"ring", args({100, 100, 9, C, 1}), ""},
          {"disc", args({100, 100, 0.18 * h, C, 1}), ""}}},
        {"home",
         {{"rect", args({94, 100, 12, 8.5, C, 1}), ""}, {"rect", args({98.5, 103, 3, 5.5, bg, 1}), ""}}},
        {"build",
         {{"line", args({91, 108, 99, 100, C, 1}), ""},
          {"line", args({93, 109.5, 101, 101.5, C, 1}), ""},
          {"ring", args({104, 96, 5, C, 1}), ""},
          {"rect", args({101.5, 93.5, 5, 5, bg, 1}), ""}}},
    };
    for (const Case& c : cases) {
        raster.calls.clear();
        // The result is 0 whether or not anything was drawn, so only the recorded calls tell.
        EXPECT_EQ(rt::icon_draw(c.name, 100, 100, 20, C), 0);
        std::vector<RasterCall> got;
        for (const RasterCall& r : raster.drawing())
            if (r.op != "hline") got.push_back(r);  // triangles are left out here
        EXPECT_EQ(got, c.want) << c.name;
    }
}

TEST_F(Icons, ClipTestOnTheNominalSquare) {
    struct Case {
        double on, x0;
        bool stored;
        double cx, cy;
        bool drawn;
    };
    // The whole square must fit: size 20 at x = 100 starts at 90, so a clip edge at 90 draws it
    // and one at 90.5 drops it entirely. Clipping counts only when the flag is above 0.5, as the
    // third case shows. Without stored bounds the low edges act as 0: a centre at 5 would start at
    // -5 and is dropped.
    for (Case c : {Case{1, 90, true, 100, 100, true}, Case{1, 90.5, true, 100, 100, false},
                   Case{0.5, 500, true, 100, 100, true}, Case{1, 0, false, 5, 50, false},
                   Case{1, 0, false, 50, 5, false}, Case{1, 0, false, 50, 50, true}}) {
        // Clears the bounds of the previous case, which the cases without stored bounds would
        // otherwise pick up.
        state_store().clear();
        rt::put(k::clip_on, c.on);
        if (c.stored) {
            rt::put(k::clip_x0, c.x0);
            rt::put(k::clip_y0, 0);
            rt::put(k::clip_x1, 1000);
            rt::put(k::clip_y1, 1000);
        }
        raster.calls.clear();
        EXPECT_EQ(rt::icon_draw("dot", c.cx, c.cy, 20, C), 0);
        EXPECT_EQ(!raster.drawing().empty(), c.drawn) << c.on << " " << c.x0 << " " << c.cx << "," << c.cy;
    }
    // The arrow tips of "loop" reach past the square; the test does not look at them.
    state_store().clear();
    rt::put(k::clip_on, 1);
    // The horizontal bounds are exactly the nominal square, 90 to 110, so a test that included the
    // tips would reject the icon.
    rt::put(k::clip_x0, 90);
    rt::put(k::clip_y0, 0);
    rt::put(k::clip_x1, 110);
    rt::put(k::clip_y1, 1000);
    raster.calls.clear();
    rt::icon_draw("loop", 100, 100, 20, C);
    EXPECT_FALSE(raster.drawing().empty());
}

TEST_F(Icons, NamesOutsideTheSetDrawNothing) {
    // Names must match exactly: another case, a trailing blank or an added digit is enough to
    // miss.
    for (const char* name : {"Play", "play ", "", "icon", "terminal2"}) {
        EXPECT_EQ(rt::icon_draw(name, 100, 100, 20, C), 0);
        // The calls are not cleared between names, so one name that draws makes the later ones
        // fail as well; the first failure is the one that counts.
        EXPECT_TRUE(raster.drawing().empty()) << name;
    }
    EXPECT_EQ(rt::icon_draw(Value::number(1), 100, 100, 20, C), 0);
    EXPECT_EQ(rt::icon_draw(Value(), 100, 100, 20, C), 0);
    EXPECT_TRUE(raster.drawing().empty());
    // The counterpart to the checks above: a known name passed as a text Value does draw, so the
    // empty recordings are not due to the raster.
    rt::icon_draw(rt::text("play"), 100, 100, 20, C);
    EXPECT_FALSE(raster.drawing().empty());
}

TEST_F(Icons, TheChainHoldsSeventyFiveNamesThatAllDraw) {
    auto names = rt::icon_names();
    // Stops the test on a wrong count, because the checks below index up to 74. Adding an icon
    // means changing this number and perhaps the positions that follow.
    ASSERT_EQ(names.size(), 75u);
    EXPECT_EQ(names[0], "play");
    EXPECT_EQ(names[50], "film");
    EXPECT_EQ(names[51], "clock");
    EXPECT_EQ(names[74], "terminal");
    // A set drops duplicates, so an equal size proves that each name occurs once.
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), 75u);
    for (std::string_view n : names) {
        // Cleared for each name; otherwise the shapes of the previous icon would hide one that
        // draws nothing.
        raster.calls.clear();
        rt::icon_draw(n, 100, 100, 24, C);
        EXPECT_FALSE(raster.drawing().empty()) << n;
    }
    // The lookups name icons of the set.
    for (const char* kind : {"box", "plane", "model", "midi", "label", "swarm", "knot", "zzz"})
        EXPECT_NE(std::find(names.begin(), names.end(), rt::kind_icon(kind)), names.end()) << kind;
    // "md" has no icon of its own, so it checks that the fallback "file" is in the set as well;
    // "zzz" above does the same for "cube".
    for (const char* ext : {"glb", "png", "wav", "mid", "vesk", "vscene", "vcut", "ttf", "md"})
        EXPECT_NE(std::find(names.begin(), names.end(), rt::ext_icon(ext)), names.end()) << ext;
}

}  // namespace
