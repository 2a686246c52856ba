/*
 * Feeds pointer frames to the widgets and checks the drawing calls they make, the clicks they
 * report and the heap they leave behind. begin sets a frame's pointer, button and time, the widget
 * calls then land in raster.calls, and tests clear that list before a second look so that older
 * calls are not counted. A press is remembered from one frame to the next, so a click takes a
 * frame with the button down and a later one with it up, and table tests empty state_store where a
 * press could leak into the next case. Expected text positions rest on characters half as wide as
 * the text size: 6 at size 12, 5.5 at size 11.
 */
#include <gtest/gtest.h>

#include "kernel/heap.h"
#include "rt/ds.h"
#include "rt/theme.h"
#include "tests/rt/rt_fixture.h"

using namespace kernel;
using namespace runtime;
using namespace host;

namespace {

namespace k = rt::keys;
using Widgets = RtTest;

// Colours are packed as red * 65536 + green * 256 + blue and held as doubles, so they compare
// directly with the recorded arguments. kBlue is 0x508EDF and kGreen is 0x58B271.
constexpr double kInk = 123 * 65536 + 134 * 256 + 151;
constexpr double kRed = 234 * 65536 + 99 * 256 + 102;
constexpr double kBlue = 80 * 65536 + 142 * 256 + 223;
constexpr double kGreen = 88 * 65536 + 178 * 256 + 113;

// One frame's pointer. down is the state of the button, not an event: a press or a release is the
// difference between two successive steps.
struct Pointer {
    double x, y;
    bool down;
};

// Buttons A at (0, 0) and B at (100, 0), both 50 x 20; one frame per pointer step.
struct FrameResult {
    bool a, b;
    bool a_pressed_look;  // the translucent wash over A
};

class ClickRule : public RtTest {
protected:
    // Plays the steps as frames 0.1 seconds apart and returns what both buttons reported in each.
    // Widget state is not cleared here, so a second run in the same test starts from what the
    // first one left; scripts followed by another therefore end with the button up.
    std::vector<FrameResult> run(std::initializer_list<Pointer> steps, std::string_view id_a = "A") {
        std::vector<FrameResult> out;
        double t = 0;
        for (const Pointer& p : steps) {
            begin(p.x, p.y, p.down, t += 0.1);
            raster.calls.clear();
            FrameResult r{};
            r.a = rt::u_button(id_a, 0, 0, 50, 20, "A", 0);
            // Copied before B is drawn, so that a wash over B cannot be taken for one over A.
            std::vector<RasterCall> a_calls = raster.calls;
            r.b = rt::u_button("B", 100, 0, 50, 20, "B", 0);
            // In a rect call argument 4 is the colour and argument 5 the alpha. The button's
            // background is drawn with alpha 1, so 0.25 picks out the wash.
            for (const RasterCall& c : a_calls)
                if (c.op == "rect" && c.args[5] == 0.25) r.a_pressed_look = true;
            rt::u_end();
            out.push_back(r);
        }
        return out;
    }
};

std::vector<bool> clicks_a(const std::vector<FrameResult>& r) {
    std::vector<bool> out;
    for (const FrameResult& f : r) out.push_back(f.a);
    return out;
}

TEST_F(ClickRule, PressHoldReleaseClicksOnceInTheReleaseFrame) {
    // Moving from (10, 10) to (12, 11) while held keeps the press. The fifth step is the first
    // with the button up and gives the click; the sixth is up as well but has no press left to
    // finish.
    auto r = run({{10, 10, true}, {10, 10, true}, {12, 10, true}, {12, 11, true}, {12, 11, false}, {12, 11, false}});
    EXPECT_EQ(clicks_a(r), (std::vector<bool>{false, false, false, false, true, false}));
    std::vector<bool> look;
    for (const FrameResult& f : r) look.push_back(f.a_pressed_look);
    // pressed look from the frame after the press through the release frame
    EXPECT_EQ(look, (std::vector<bool>{false, true, true, true, true, false}));
    for (const FrameResult& f : r) EXPECT_FALSE(f.b);
}

// The click is decided at the release. Leaving A does not cancel the press, so coming back before
// letting go still clicks, while letting go outside does not.
TEST_F(ClickRule, LeavingAndReturning) {
    EXPECT_EQ(clicks_a(run({{10, 10, true}, {200, 200, true}, {200, 200, false}})), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(clicks_a(run({{10, 10, true}, {200, 200, true}, {10, 10, true}, {10, 10, false}})),
              (std::vector<bool>{false, false, false, true}));
}

TEST_F(ClickRule, PressElsewhereOrOnAnotherButtonDoesNotClick) {
    for (const FrameResult& f : run({{200, 200, true}, {10, 10, true}, {10, 10, false}})) EXPECT_FALSE(f.a || f.b);
    // x = 110 lies on B, which spans 100 to 150. The press belongs to A, so a release over B
    // clicks neither of them.
    for (const FrameResult& f : run({{10, 10, true}, {110, 10, true}, {110, 10, false}})) EXPECT_FALSE(f.a || f.b);
    // a press and a release inside one frame is no click either
    for (const FrameResult& f : run({{10, 10, false}, {10, 10, true}})) EXPECT_FALSE(f.a);
}

TEST_F(ClickRule, BlockedButtonsTakeNothingAndLookPlain) {
    rt::put(k::blk, 1);
    auto r = run({{10, 10, false}, {10, 10, true}, {10, 10, false}});
    for (const FrameResult& f : r) EXPECT_FALSE(f.a);
    // run clears the calls in each frame, so these counts describe the third one: the pointer is
    // over A with the button up, where an unblocked button would show its hover look.
    EXPECT_EQ(raster.of("line").size(), 0u);   // no hover hatch
    EXPECT_EQ(raster.of("hline").size(), 0u);  // no corner marks
    EXPECT_EQ(key(k::cursor_hand), 0);
    EXPECT_EQ(rt::display(rt::u_active()), "");
}

TEST_F(ClickRule, EmptyIdClicksOnAnyReleaseOverIt) {
    // With the id "A" these same steps give no click, as the press began outside. Without an id
    // there is no press to match, so the release over the button is enough.
    auto r = run({{200, 200, true}, {10, 10, true}, {10, 10, false}}, "");
    EXPECT_EQ(clicks_a(r), (std::vector<bool>{false, false, true}));
}

TEST_F(Widgets, PlainButtonLook) {
    begin(500, 500, false, 0);
    // The font set here comes back as the first argument of the text call. The label's place
    // follows from its size: x is 50 - 12 / 2 = 44 and y is 20 + (26 - 12) / 2 - 1 = 26.
    rt::put(k::font, 3);
    rt::u_button("b", 10, 20, 80, 26, "OK", 0);
    std::vector<RasterCall> expect = {
        {"rect", args({10, 20, 80, 26, rt::c_mix(rt::theme::button, 0, 0.35), 1}), ""},
        {"outline", args({10, 20, 80, 26, kInk, 0.6}), ""},
        // "OK" is 12 wide at size 12: centred on 50, raised one pixel
        {"text", args({3, 44, 26, 12, rt::theme::text}), "OK"},
    };
    EXPECT_EQ(raster.drawing(), expect);
}

TEST_F(Widgets, HotAccentedButtonLook) {
    begin(20, 30, false, 0);
    // The accent passed in is not the colour drawn: the hatch is expected in kRed (234, 99, 102),
    // not in 229, 56, 59.
    rt::u_button("b", 10, 20, 80, 26, "Delete", 229 * 65536 + 56 * 256 + 59);
    auto lines = raster.of("line");
    ASSERT_FALSE(lines.empty());
    for (const RasterCall& l : lines) EXPECT_EQ(l.args[4], kRed);
    EXPECT_EQ(raster.of("clip").size(), 2u);  // two hatches, each narrowing the clip
    EXPECT_EQ(raster.of("unclip").size(), 2u);  // and putting back "no clip"
    auto marks = raster.of("hline");
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].args[2], 5);  // 0.3 x 26 is limited to 5
    EXPECT_EQ(raster.of("outline")[0].args[5], 0.95);
    EXPECT_EQ(key(k::cursor_hand), 1);

    struct Accent {
        double accent;
        double colour;  // 0: plain
    };
    // An accent of 1 and the blue 31, 111, 214 both come out as kBlue, while 0.5 counts as no
    // accent. The pointer is far from this button, so its corner marks come from the accent alone.
    for (Accent a : {Accent{1, kBlue}, Accent{31 * 65536 + 111 * 256 + 214, kBlue}, Accent{0.5, 0}}) {
        raster.calls.clear();
        rt::u_button("c", 300, 300, 40, 10, "x", a.accent);
        auto outline = raster.of("outline");
        EXPECT_EQ(outline[0].args[4], a.colour ? a.colour : kInk) << a.accent;
        auto h = raster.of("hline");
        EXPECT_EQ(h.size(), a.colour ? 4u : 0u);
        if (!h.empty()) {
            EXPECT_EQ(h[0].args[2], 3);  // 0.3 x 10
        }
    }
}

TEST_F(Widgets, NarrowButtonHasNoHatchButItsFrameAndLabel) {
    begin(10, 10, false, 0);
    // The accent is set and the pointer stands on the button's corner, so it is the width of 2
    // that leaves out the hatch.
    rt::u_button("n", 10, 10, 2, 20, "x", 1);
    EXPECT_TRUE(raster.of("line").empty());
    EXPECT_TRUE(raster.of("clip").empty());
    EXPECT_EQ(raster.of("outline").size(), 1u);
    EXPECT_EQ(raster.of("text").size(), 1u);
}

TEST_F(Widgets, LongLabelIsCutToTheButton) {
    begin(500, 500, false, 0);
    rt::u_button("b", 0, 0, 40, 20, "Scene Settings", 0);
    // Five characters take 30 of the 32 pixels and a sixth would need 36. The two dots count among
    // the five, which leaves three letters.
    EXPECT_EQ(raster.of("text")[0].text, "Sce..");  // 32 pixels: 5 characters of 6
}

TEST_F(Widgets, IconButtonBackgrounds) {
    double on = rt::theme::icon_button_on;
    struct Case {
        bool on;
        Pointer p;
        bool pressed_before;
        double bg;
    };
    // Hover tints the background by 1.15 and a press tints that result by 0.85, so the last case
    // nests the two calls in this order.
    const Case cases[] = {
        {true, {500, 500, false}, false, on},
        {false, {500, 500, false}, false, rt::theme::icon_button},
        {true, {5, 5, false}, false, rt::c_tint(on, 1.15)},
        {true, {5, 5, true}, true, rt::c_tint(rt::c_tint(on, 1.15), 0.85)},
    };
    for (const Case& c : cases) {
        state_store().clear();
        // The pressed look needs a press already remembered from an earlier frame, so this case
        // first plays a frame with the button down.
        if (c.pressed_before) {
            begin(5, 5, true, 0);
            rt::u_icon_button("i", 0, 0, 24, 24, "play", 14, 0xFFFFFF, c.on);
        }
        begin(c.p.x, c.p.y, c.p.down, 1);
        raster.calls.clear();
        rt::u_icon_button("i", 0, 0, 24, 24, "play", 14, 0xFFFFFF, c.on);
        ASSERT_FALSE(raster.drawing().empty());
        EXPECT_EQ(raster.drawing()[0], (RasterCall{"rrect", args({0, 0, 24, 24, 3, c.bg, 1}), ""}));
        EXPECT_GT(raster.of("hline").size(), 0u);  // the icon over it, in the caller's colour
    }
    // The last case has the pointer on the button, yet the hand cursor is not asked for, unlike
    // with u_button.
    EXPECT_EQ(key(k::cursor_hand), 0);
}

TEST_F(Widgets, TabLooks) {
    begin(500, 500, false, 0);
    rt::u_tab("t", 0, 0, 60, 20, "Assets", false, 0);
    // A tab that is neither active nor hovered draws its label and nothing else. "Assets" is 36
    // wide, so it starts at (60 - 36) / 2 = 12.
    EXPECT_EQ(raster.drawing(), (std::vector<RasterCall>{{"text", args({0, 12, 3, 12, rt::theme::muted_text}), "Assets"}}));

    raster.calls.clear();
    begin(5, 5, false, 0);
    rt::u_tab("t", 0, 0, 60, 20, "Assets", false, 0);
    EXPECT_EQ(raster.drawing()[0], (RasterCall{"outline", args({0, 0, 60, 20, kInk, 0.7}), ""}));

    for (double accent : {0.0, 229.0 * 65536 + 56 * 256 + 59}) {
        // An active tab uses its accent as given, where u_button turns the same red into kRed. An
        // accent of 0 falls back to kBlue.
        double acc = accent ? accent : kBlue;
        for (bool hot : {false, true}) {
            raster.calls.clear();
            begin(hot ? 5 : 500, 5, false, 0);
            rt::u_tab("t", 0, 0, 60, 20, "Assets", true, accent);
            EXPECT_EQ(raster.of("outline")[0], (RasterCall{"outline", args({0, 0, 60, 20, acc, 0.9}), ""}));
            for (const RasterCall& l : raster.of("line")) EXPECT_EQ(l.args[4], acc);
            // The corner marks would be 0.3 x 20 = 6 long and are held to 5.
            EXPECT_EQ(raster.of("hline")[0].args[2], 5);
            EXPECT_EQ(raster.of("text")[0].args[4], rt::theme::text);
        }
    }
}

TEST_F(Widgets, ToggleLooks) {
    struct Case {
        bool on, hot;
        std::vector<double> angles_alpha;  // hatch line alpha per hatch
        double outline_alpha;
    };
    // Being on outweighs hover: the first two cases expect the same look. Hover alone gives a
    // single, fainter hatch.
    const Case cases[] = {
        {true, false, {0.55}, 0.95}, {true, true, {0.55}, 0.95}, {false, true, {0.3}, 0.95}, {false, false, {}, 0.55}};
    for (const Case& c : cases) {
        raster.calls.clear();
        begin(c.hot ? 5 : 500, 5, false, 0);
        rt::u_toggle("g", 0, 0, 40, 20, "Grid", c.on, kGreen);
        EXPECT_EQ(raster.of("outline")[0].args[5], c.outline_alpha);
        // Each hatch narrows the clip once, so the clip calls count the hatches: two crossing ones
        // when on, one when only hovered.
        EXPECT_EQ(raster.of("clip").size(), c.on ? 2u : c.hot ? 1u : 0u);
        // Read once per drawn line; the plain case lists no alpha because it draws no hatch.
        for (const RasterCall& l : raster.of("line")) EXPECT_EQ(l.args[5], c.angles_alpha[0]);
    }
}

TEST_F(Widgets, CheckBoxLookAndHitArea) {
    rt::put(k::font, 0);
    begin(500, 500, false, 0);
    rt::u_check("c", 10, 10, "Loop", false);  // label 24 wide: hit area 44 x 16
    EXPECT_EQ(raster.of("outline")[0], (RasterCall{"outline", args({10, 11, 14, 14, kInk, 0.6}), ""}));
    EXPECT_EQ(raster.of("hline").size(), 4u);
    EXPECT_TRUE(raster.of("line").empty());
    EXPECT_EQ(raster.of("text")[0], (RasterCall{"text", args({0, 30, 11, 12, rt::theme::text}), "Loop"}));

    raster.calls.clear();
    rt::u_check("c", 10, 10, "Loop", true);
    EXPECT_EQ(raster.of("outline")[0].args[4], kGreen);
    EXPECT_EQ(raster.of("outline")[0].args[5], 0.95);
    EXPECT_EQ(raster.of("clip").size(), 2u);  // cross-hatch

    struct Hit {
        double x, y;
        bool click;
    };
    // The area is the 14-pixel box, a gap of 6 and the label's 24, so it covers x from 10 to 54
    // and y from 10 to 26. The far edges lie outside: 53 and 25 click, 54 and 26 do not.
    for (Hit h : {Hit{45, 12, true}, Hit{53, 12, true}, Hit{54, 12, false}, Hit{12, 25, true}, Hit{12, 26, false}}) {
        // Forgets the press of the previous case, which would otherwise still be known when this
        // one starts.
        state_store().clear();
        begin(h.x, h.y, true, 0);
        rt::u_check("c", 10, 10, "Loop", false);
        begin(h.x, h.y, false, 0.1);
        EXPECT_EQ(rt::u_check("c", 10, 10, "Loop", false), h.click) << h.x << "," << h.y;
    }
    begin(500, 500, false, 0);
    raster.calls.clear();
    rt::u_check("e", 0, 0, "", false);
    EXPECT_EQ(raster.of("font_width")[0].text, "");
}

TEST_F(Widgets, KeyValueRow) {
    rt::u_kv(10, 50, 200, "Name", "a value that is far too long for the row");  // 41 x 5.5 px
    auto text = raster.of("text");
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[0], (RasterCall{"text", args({0, 10, 50, 11, rt::theme::kv_label}), "Name"}));
    // cut to at most 120 pixels: 19 characters and ".." are 115.5; the value ends at 210
    EXPECT_EQ(text[1].text, "a value that is far..");
    EXPECT_DOUBLE_EQ(text[1].args[1] + 21 * 5.5, 210);
    raster.calls.clear();
    rt::u_kv(10, 50, 200, "Name", "short");
    // Values are aligned to the right edge at 10 + 200 = 210. "short" is 5 x 5.5 = 27.5 wide and
    // so starts at 182.5.
    EXPECT_EQ(raster.of("text")[1].args[1], 210 - 27.5);
}

TEST_F(Widgets, SectionHeader) {
    rt::u_section(10, 100, 200, "KEYS", kGreen);
    auto outlines = raster.of("outline");
    ASSERT_EQ(outlines.size(), 4u);
    // Each letter has its own 9-pixel square, and the squares stand 10 apart.
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(outlines[i], (RasterCall{"outline", args({10.0 + 10 * i, 100, 9, 9, kGreen, 0.7}), ""}));
    auto text = raster.of("text");
    ASSERT_EQ(text.size(), 8u);  // small letters twice
    EXPECT_EQ(text[0].args[3], 8);
    EXPECT_EQ(text[0].args[4], rt::c_mix(kGreen, rt::theme::tile_text_mix, 0.3));
    EXPECT_EQ(text[0].args[2], 99.5);
    auto hl = raster.of("hline");
    // The rule starts 8 pixels after the four 10-pixel steps, at 10 + 40 + 8 = 58, and runs to the
    // section's right edge at 210, which makes it 152 long.
    EXPECT_EQ(hl.back(), (RasterCall{"hline", args({58, 104, 152, kInk, 0.6}), ""}));

    raster.calls.clear();
    rt::u_section(0, 0, 40, "ABCD", kGreen);
    // Here the rule would start at 48, beyond the width of 40; its length stops at 0 instead of
    // becoming -8.
    EXPECT_EQ(raster.of("hline").back().args[2], 0);
    raster.calls.clear();
    rt::u_section(0, 0, 100, "", kGreen);
    // Without letters no squares are drawn, and the rule starts at 8 and fills the remaining 92
    // pixels.
    EXPECT_EQ(raster.drawing(), (std::vector<RasterCall>{{"hline", args({8, 4, 92, kInk, 0.6}), ""}}));
}

}  // namespace

namespace {

// Hundreds of frames of every widget, with presses and clicks, leave the heap as it was.
TEST_F(Widgets, FramesLeaveNothingBehind) {
    raster.record = false;
    auto frame = [&](int n) {
        rt::put(k::frame, n);
        // The pointer wanders over the grid of widgets while the button stays down for five frames
        // and then up for five, so presses and releases fall on changing places.
        begin((n * 13) % 300, (n * 7) % 120, (n / 5) % 2, n / 60.0);
        for (int i = 0; i < 12; i++) {
            double x = (i % 4) * 75, y = (i / 4) * 40;
            // Ids are the same in every frame and differ between widgets by their suffix, so the
            // state kept per id stops growing once the first frames have run.
            std::string id = "w" + std::to_string(i);
            rt::u_button(id, x, y, 70, 24, "Button label", i % 2 ? 0 : 0xE5383B);
            rt::u_tab(id + "t", x, y + 25, 70, 14, "Tab", i % 3 == 0, 0);
            rt::u_check(id + "c", x, y, "Check", i % 2);
            rt::u_icon_button(id + "i", x, y, 20, 20, "play", 12, 0xFFFFFF, i % 2);
            rt::u_toggle(id + "g", x, y, 30, 20, "T", i % 2, 0x508EDF);
        }
        rt::u_section(0, 200, 300, rt::text("SECTION"), 0x58B271);
        rt::ds_card(10, 220, 200, 60, 0x508EDF, rt::text("CARD"));
        rt::u_kv(0, 300, 200, "Name", "a value that does not fit in the row at all");
        rt::g_text_wrap(0, 320, 80, 12, 0xFFFFFF, "some words to wrap over lines");
        // The tip's text is made from the frame number, so new texts keep being created and have
        // to be released again.
        rt::u_tip(rt::fmt_time(n));
        rt::u_end();
    };
    // The first 50 frames let storage that is filled on first use settle before the heap is
    // measured. Frames 49 and 449 both have the button down (49 / 5 = 9 and 449 / 5 = 89, both
    // odd), so the two counts are taken in the same half of the press cycle.
    for (int n = 0; n < 50; n++) frame(n);
    uint64_t before = heap_bytes_in_use();
    for (int n = 50; n < 450; n++) frame(n);
    EXPECT_EQ(heap_bytes_in_use(), before);
}

}  // namespace
