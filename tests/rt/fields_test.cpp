#include <cmath>

#include "rt/theme.h"
#include "tests/rt/widget_frames.h"

using namespace runtime;
using namespace host;

namespace {

namespace k = rt::keys;

// ---- Slider: 208 wide at x 100, so the knob travels 200 pixels from x 104 ----

class Slider : public FrameScript {
protected:
    double v = 0.25;
    double last = 0;
    double lo = 0, hi = 1;
    double run(const Step& s) {
        frame(s, [&] {
            last = rt::u_hslider("s", 100, 0, 208, 22, v, lo, hi, 0x508EDF);
            if (rt::u_has(last)) v = last;
        });
        return last;
    }
};

TEST_F(Slider, PressJumpsToThePointerAndTheEndsAreExact) {
    struct Case {
        double x, want;
    };
    for (Case c : {Case{204, 0.5}, Case{154, 0.25}, Case{102, 0}, Case{104, 0}, Case{306, 1}, Case{307.9, 1}}) {
        run({c.x, 10, false});
        EXPECT_DOUBLE_EQ(run({c.x, 10, true}), c.want) << c.x;
        run({c.x, 10, false});
    }
}

TEST_F(Slider, DragGivesAValueEveryHeldFrameAndClampsPastTheEnds) {
    run({204, 10, true});
    EXPECT_DOUBLE_EQ(run({204, 10, true}), 0.5);  // held still: still a value
    EXPECT_DOUBLE_EQ(run({500, 300, true}), 1);   // off the widget, past the end
    EXPECT_DOUBLE_EQ(run({-50, 300, true}), 0);
    EXPECT_EQ(run({-50, 300, false}), -999);       // released
    EXPECT_EQ(run({204, 10, false}), -999);        // hovering gives nothing
}

TEST_F(Slider, ShiftIsAnchoredOnThePress) {
    // A press with Shift does not move the value; 1664 pixels (w x 8) cover the range.
    EXPECT_DOUBLE_EQ(run({204, 10, true, "", {}, true}), 0.25);
    EXPECT_DOUBLE_EQ(run({204 + 166.4, 10, true, "", {}, true}), 0.35);
    // Shift let go: back to the plain position under the pointer.
    EXPECT_DOUBLE_EQ(run({204, 10, true}), 0.5);
    run({204, 10, false});

    // Shift pressed in mid-drag: the press-time value plus the fine offset since the press.
    v = 0.25;
    EXPECT_DOUBLE_EQ(run({154, 10, true}), 0.25);
    EXPECT_DOUBLE_EQ(run({254, 10, true}), 0.75);
    EXPECT_DOUBLE_EQ(run({254, 10, true, "", {}, true}), 0.25 + 100 / 1664.0);
}

TEST_F(Slider, WheelMovesTwoPercentOnceAFrame) {
    lo = 10;
    hi = 60;
    v = 20;
    EXPECT_DOUBLE_EQ(run({150, 10, false, "", {}, false, 1}), 21);
    EXPECT_EQ(key(k::wheel_used), 1);
    EXPECT_DOUBLE_EQ(run({150, 10, false, "", {}, false, -3}), 18);
    v = 59.5;
    EXPECT_DOUBLE_EQ(run({150, 10, false, "", {}, false, 2}), 60);  // clamped

    // A wheel another widget used this frame, or a blocked screen, does nothing.
    double got = 0;
    frame({150, 10, false, "", {}, false, 1}, [&] {
        rt::put(k::wheel_used, 1);
        got = rt::u_hslider("s", 100, 0, 208, 22, 20, lo, hi, 0);
    });
    EXPECT_EQ(got, -999);
    frame({150, 10, false, "", {}, false, 1}, [&] {
        rt::put(k::blk, 1);
        got = rt::u_hslider("s", 100, 0, 208, 22, 20, lo, hi, 0);
    });
    EXPECT_EQ(got, -999);
}

TEST_F(Slider, BlockedSliderCannotBePressedButADragGoesOn) {
    rt::put(k::blk, 1);
    EXPECT_EQ(run({204, 10, true}), -999);
    EXPECT_EQ(active(), "");
    run({204, 10, false});
    rt::put(k::blk, 0);
    EXPECT_DOUBLE_EQ(run({204, 10, true}), 0.5);
    rt::put(k::blk, 1);
    EXPECT_DOUBLE_EQ(run({254, 10, true}), 0.75);
}

TEST_F(Slider, LookOfTrackFillAndKnob) {
    v = 1.7;  // outside the range: drawn at the end, not reported
    EXPECT_EQ(run({0, 100, false}), -999);
    std::vector<RasterCall> want = {
        {"rrect", args({100, 9, 208, 4, 2, rt::theme::slider_track, 1}), ""},
        {"rrect", args({100, 9, 208, 4, 2, 0x508EDF, 0.55}), ""},
        {"disc", args({304, 11, 5, rt::c_tint(0x508EDF, 1.25), 1}), ""},
    };
    EXPECT_EQ(raster.drawing(), want);
    v = 0;  // hot: a stub of 4 pixels at lo, the knob bigger
    run({110, 10, false});
    EXPECT_EQ(raster.drawing()[1].args, args({100, 9, 4, 4, 2, 0x508EDF, 0.9}));
    EXPECT_EQ(raster.drawing()[2].args[2], 6);
}

// ---- Drag-value field at (100, 0), 80 x 24 ----

class DragValue : public FrameScript {
protected:
    double v = 0;
    double lo = 0, hi = 10, step = 0.02;
    double last = 0;
    double run(const Step& s) {
        frame(s, [&] {
            last = rt::u_dragval("dv", 100, 0, 80, 24, v, lo, hi, step, rt::fmt2(v));
            if (rt::u_has(last)) v = last;
        });
        return last;
    }
    // Press, release, press within the double-click time: edit mode.
    void double_click() {
        run({120, 10, false});
        run({120, 10, true, "", {}, false, 0, 0.1});
        run({120, 10, false, "", {}, false, 0, 0.1});
        EXPECT_EQ(run({120, 10, true, "", {}, false, 0, 0.1}), -999);
        EXPECT_EQ(focus(), "dv");
        EXPECT_TRUE(raster.drawing().empty());  // the entering frame draws nothing
        run({120, 10, false});
    }
    std::string dv_text() { return rt::display(rt::get_value(k::dv_text)); }
};

TEST_F(DragValue, DoubleClickSeedsTheRoundedValue) {
    struct Case {
        double v;
        const char* seed;
    };
    for (Case c : {Case{0.1 + 0.2, "0.3"}, Case{5, "5"}, Case{9.87654, "9.877"}}) {
        v = c.v;
        input.typed = "q";  // typed before the edit (a shortcut letter): dropped
        double_click();
        EXPECT_EQ(dv_text(), c.seed);
        EXPECT_EQ(input.text_sets.back(), c.seed);
        EXPECT_EQ(texts(), std::vector<std::string>{c.seed});  // the seed is shown
        run({300, 300, false, "", {"escape"}});
        EXPECT_EQ(focus(), "");
    }
}

TEST_F(DragValue, TypingOverFramesBackspaceAndEnter) {
    v = 2;
    double_click();
    EXPECT_EQ(run({300, 300, false, "."}), -999);
    EXPECT_EQ(run({300, 300, false, "57"}), -999);
    EXPECT_EQ(texts(), std::vector<std::string>{"2.57"});
    EXPECT_EQ(run({300, 300, false, "\b"}), -999);
    EXPECT_EQ(dv_text(), "2.5");
    // Enter arrives as a key; its line feed is no character.
    EXPECT_DOUBLE_EQ(run({300, 300, false, "1\n", {"enter"}}), 2.51);
    EXPECT_EQ(focus(), "");
    EXPECT_EQ(run({300, 300, false, "9"}), -999);  // normal mode again
    EXPECT_EQ(texts(), std::vector<std::string>{"2.51"});
}

TEST_F(DragValue, CommitsClampAndEndings) {
    struct Case {
        const char* typed;
        double lo, hi;
        const char* end;  // "enter", "outside", "escape", "both"
        double want;
    };
    const Case cases[] = {
        {"\b\b\b 42 ", 0, 10, "enter", 10},
        {"\b\b\b-3", 0, 10, "outside", 0},
        {"\b\b\babc", 0, 10, "enter", 0},
        {"\b\b\babc", 1, 5, "enter", 1},
        {"\b\b\b   ", 0, 10, "enter", -999},  // blank commits nothing
        {"\b\b\b", 0, 10, "enter", -999},
        {"7", 0, 100, "escape", -999},
        {"\b\b\b4", 0, 10, "both", 4},  // Enter and Escape together: the value, then out
    };
    for (const Case& c : cases) {
        lo = c.lo;
        hi = c.hi;
        v = 1.5;  // seeds "1.5"
        double_click();
        run({300, 300, false, c.typed});
        std::string end = c.end;
        Step s{300, 300, false};
        if (end == "enter" || end == "both") s.keys.insert("enter");
        if (end == "escape" || end == "both") s.keys.insert("escape");
        if (end == "outside") s.down = true;
        EXPECT_EQ(run(s), c.want) << c.typed << " " << c.end;
        EXPECT_EQ(focus(), "") << c.typed;
        run({300, 300, false});
    }
}

TEST_F(DragValue, PressInsideKeepsEditingAndTypingOfThePressFrameCounts) {
    v = 3.5;
    double_click();
    EXPECT_EQ(run({130, 10, true, "1"}), -999);
    EXPECT_EQ(focus(), "dv");
    run({130, 10, false});
    // The press outside commits with what was typed in the same frame.
    EXPECT_DOUBLE_EQ(run({300, 300, true, "2"}), 3.512);
}

TEST_F(DragValue, FocusSetByOtherCodeSeedsFromTheValue) {
    v = 4.25;
    rt::put(k::focus, rt::text("dv"));
    run({300, 300, false, "x"});
    EXPECT_EQ(texts(), std::vector<std::string>{"4.25"});  // earlier typing drained
    run({300, 300, false, "1"});
    EXPECT_EQ(texts(), std::vector<std::string>{"4.251"});
}

TEST_F(DragValue, DragIsAnchoredOnThePressAndWheelGivesEnds) {
    v = 1;
    EXPECT_EQ(run({120, 10, true}), -999);      // no travel yet
    EXPECT_DOUBLE_EQ(run({220, 10, true}), 3);  // 100 px of 0.02
    EXPECT_DOUBLE_EQ(run({220, 10, true, "", {}, true}), 1.2);  // Shift rescales the whole travel
    EXPECT_EQ(run({220, 10, true, "", {}, true}), -999);       // no change: no value
    run({220, 10, false});
    v = 10;
    EXPECT_DOUBLE_EQ(run({120, 10, false, "", {}, false, 1}), 10);  // the end, though unchanged
    EXPECT_DOUBLE_EQ(run({120, 10, false, "", {}, false, -2}), 9.84);
}

TEST(UHas, PresenceThreshold) {
    EXPECT_FALSE(rt::u_has(-999));
    EXPECT_FALSE(rt::u_has(-900));
    EXPECT_TRUE(rt::u_has(-899.5));
    EXPECT_TRUE(rt::u_has(0));
    EXPECT_TRUE(rt::u_has(Value()));
}

// ---- Text fields A at (0, 0) and B at (0, 40), 100 x 24 ----

class TextFields : public FrameScript {
protected:
    Value a = rt::text("alpha"), b = rt::text("beta");
    bool b_first = false;
    void run(const Step& s) {
        frame(s, [&] {
            if (b_first) b = rt::u_textfield("B", 0, 40, 100, 24, b);
            a = rt::u_textfield("A", 0, 0, 100, 24, a);
            if (!b_first) b = rt::u_textfield("B", 0, 40, 100, 24, b);
        });
    }
    std::string A() { return rt::display(a); }
    std::string B() { return rt::display(b); }
};

TEST_F(TextFields, FocusMovesInEitherDrawOrderAndKeepsBothTexts) {
    for (bool order : {false, true}) {
        b_first = order;
        a = rt::text("alpha");
        b = rt::text("beta");
        run({10, 10, true});
        EXPECT_EQ(focus(), "A");
        run({10, 10, false, "!"});
        run({10, 50, true, "?"});  // typed before B took focus: drained
        EXPECT_EQ(focus(), "B") << order;
        EXPECT_EQ(A(), "alpha!");
        EXPECT_EQ(B(), "beta");
        run({10, 50, false, "s"});
        EXPECT_EQ(B(), "betas");
        run({300, 300, true});
        EXPECT_EQ(focus(), "");
        run({300, 300, false});
    }
}

TEST_F(TextFields, EditBufferRules) {
    input.typed = "wq";  // typed before any field had focus: never inserted
    run({10, 10, true});
    EXPECT_EQ(A(), "alpha");
    EXPECT_EQ(input.text_sets, std::vector<std::string>{"alpha"});
    run({10, 10, false, "\b\bx"});
    EXPECT_EQ(A(), "alpx");
    run({10, 10, false, "\n"});  // a line feed is dropped; Enter is the caller's key
    EXPECT_EQ(A(), "alpx");
    EXPECT_EQ(focus(), "A");
    run({10, 10, true, "y"});  // a press inside keeps focus without a new text_set
    EXPECT_EQ(A(), "alpxy");
    EXPECT_EQ(input.text_sets.size(), 1u);
    run({10, 10, false, "\b\b\b\b\b\b\b"});
    EXPECT_EQ(A(), "");
}

TEST_F(TextFields, FocusFromOtherCodeAndRegainedFocusSeedFromTheCallersText) {
    rt::put(k::focus, rt::text("B"));
    run({300, 300, false, "z"});
    EXPECT_EQ(B(), "beta");
    run({300, 300, false, "1"});
    EXPECT_EQ(B(), "beta1");
    // The caller changes the text while the field has no focus; focus comes back.
    rt::put(k::focus, rt::text(""));
    run({300, 300, false});
    b = rt::text("gamma");
    rt::put(k::focus, rt::text("B"));
    run({300, 300, false, "2"});
    EXPECT_EQ(B(), "gamma");
}

TEST_F(TextFields, FramesWithoutTheFieldOrWithASecondBeginKeepTheBuffer) {
    run({10, 10, true});
    run({10, 10, false, "1"});
    // A frame in which the field is not drawn, and one whose u_begin runs twice (a game
    // frame inside the editor's): the buffer stays while focus names the field.
    frame({10, 10, false, "2"}, [] {});
    frame({10, 10, false, "3"}, [&] {
        rt::u_begin();
        a = rt::u_textfield("A", 0, 0, 100, 24, a);
    });
    EXPECT_EQ(A(), "alpha123");
}

TEST_F(TextFields, BlockedPressChangesNoFocus) {
    run({10, 10, true});
    run({10, 10, false});
    rt::put(k::blk, 1);
    run({10, 50, true});
    EXPECT_EQ(focus(), "A");
    run({300, 300, true});
    EXPECT_EQ(focus(), "A");
}

TEST_F(TextFields, LongTextShowsItsEndWhileFocused) {
    a = rt::text("abcdefghijklmnopqrstuvwxyz");  // 26 x 6 = 156 pixels at size 12
    run({300, 300, false});
    EXPECT_EQ(raster.of("text")[0].args[1], 6);  // its beginning without focus
    run({10, 10, true});
    auto drawn = raster.of("text")[0];
    EXPECT_EQ(drawn.args[1], 100 - 6 - 156);
    auto caret = raster.of("rect").back();
    EXPECT_EQ(caret.args, args({94, 4, 1, 16, rt::theme::caret, 1}));
    // An empty text while focused: the caret at x + 6, blinking with the clock.
    frame({10, 10, false, "", {}, false, 0, 0}, [&] { rt::u_textfield("E", 0, 0, 100, 24, rt::text("")); });
    rt::put(k::focus, rt::text("E"));
    FrameScript::t = 20.2;
    frame({10, 10, false, "", {}, false, 0, 0}, [&] { rt::u_textfield("E", 0, 0, 100, 24, rt::text("")); });
    EXPECT_EQ(raster.of("rect").back().args[0], 6);
    FrameScript::t = 20.7;
    frame({10, 10, false, "", {}, false, 0, 0}, [&] { rt::u_textfield("E", 0, 0, 100, 24, rt::text("")); });
    EXPECT_TRUE(raster.of("rect").empty());
}

}  // namespace
