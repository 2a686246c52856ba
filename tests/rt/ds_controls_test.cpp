/*
 * Drives the selector, switch and knob controls through simulated frames and checks what they
 * return, draw and write to the shared rt keys. A frame takes the pointer and button state, then
 * runs a callback that draws the control. A press counts on the frame where the button goes down,
 * so tests insert a released frame before pressing again. The selector and switch answer -1 when
 * nothing was chosen, the knob -999 when it has no new value.
 */
#include <cmath>

#include "rt/ds.h"
#include "tests/rt/widget_frames.h"

using namespace runtime;
using namespace host;

namespace {

namespace k = rt::keys;

// Red, green and blue packed into one number; chips that are not chosen are outlined in it.
constexpr double kInk = 123 * 65536 + 134 * 256 + 151;

Value options(std::initializer_list<const char*> names) {
    Value list = list_new();
    for (const char* n : names) list = list_append(list, rt::text(n));
    return list;
}

using Controls = FrameScript;

TEST_F(Controls, SelectorChipsWidthsPressesAndTip) {
    Value opts = options({"ALL", "SCN", "MDL"});
    // A chip's trailing gap counts in the width: 2 x (3 x 11 + 7) = 80.
    EXPECT_EQ(rt::ds_selector_w(10, options({"ALL", "SCN"})), 80);
    EXPECT_EQ(rt::ds_selector_w(10, list_new()), 0);

    double got = 0;
    frame({45, 5, false}, [&] { got = rt::ds_selector("as_filter", 0, 0, 10, opts, 0, 0x508EDF, "Show"); });
    EXPECT_EQ(got, -1);
    EXPECT_EQ(rt::display(rt::get_value(k::tip)), "Show: SCN");
    EXPECT_EQ(key(k::tip_t), t);
    // The second chip starts at 3 x 11 + 7 = 40, the third at 80; the chosen one is hatched.
    auto outlines = raster.of("outline");
    // Each letter has its own outline, so with three letters a chip, outline 3 opens the second
    // chip and outline 6 the third.
    EXPECT_EQ(outlines[3].args[0], 40);
    EXPECT_EQ(outlines[6].args[0], 80);
    EXPECT_EQ(outlines[0].args[4], 0x508EDF);
    EXPECT_EQ(outlines[3].args[4], kInk);

    frame({85, 5, true}, [&] { got = rt::ds_selector("as_filter", 0, 0, 10, opts, 2, 0x508EDF, "Show"); });
    EXPECT_EQ(got, 2);  // even when already chosen
    frame({85, 5, false}, [] {});
    frame({85, 5, true}, [&] { got = rt::ds_selector("as_filter", 0, 0, 10, opts, 2, 0x508EDF, ""); });
    EXPECT_EQ(got, 2);
    EXPECT_EQ(rt::display(rt::get_value(k::tip)), "");
    // While the block flag is set, a press on a chip chooses nothing.
    rt::put(k::blk, 1);
    frame({5, 5, true}, [&] { got = rt::ds_selector("as_filter", 0, 0, 10, opts, 0, 0x508EDF, "Show"); });
    EXPECT_EQ(got, -1);
}

TEST_F(Controls, SwitchAnswersAndTip) {
    struct Case {
        Value on;
        bool press;
        double want;
        const char* tip;
    };
    // A press answers with the opposite state, 1 for on and 0 for off. Empty text counts as on,
    // while the number 0 and a default Value count as off.
    const Case cases[] = {
        {Value::number(0), true, 1, "Native (off)"}, {Value::boolean(true), true, 0, "Native (on)"},
        {Value::number(0), false, -1, "Native (off)"}, {rt::text(""), false, -1, "Native (on)"},
        {Value(), false, -1, "Native (off)"},
    };
    for (const Case& c : cases) {
        double got = 0;
        frame({30, 8, c.press}, [&] { got = rt::ds_switch("set_native", 0, 0, 16, "Native file dialogs", c.on, 0x58B271, "Native"); });
        EXPECT_EQ(got, c.want) << c.tip;
        EXPECT_EQ(rt::display(rt::get_value(k::tip)), c.tip);
        frame({30, 8, false}, [] {});
    }
    // The hit width reaches past the label: 16 + 8 + 19 x 13.
    double got = 0;
    // The width is 16 + 8 + 247 = 271, so x 270 is the last pixel that still hits.
    frame({16 + 8 + 19 * 13 - 1, 8, true}, [&] { got = rt::ds_switch("s", 0, 0, 16, "Native file dialogs", false, 0, ""); });
    EXPECT_EQ(got, 1);
    EXPECT_EQ(rt::display(rt::get_value(k::tip)), "");
    rt::put(k::blk, 1);
    frame({5, 5, true}, [&] { got = rt::ds_switch("s", 0, 0, 16, "X", false, 0, "t"); });
    EXPECT_EQ(got, -1);
}

// A knob of radius 20 at (100, 100).
class Knob : public FrameScript {
protected:
    // Stands for the caller's variable: run() passes it in and stores a returned value back, so it
    // carries over from frame to frame.
    double v = 0.2;
    double last = 0;
    double run(const Step& s) {
        frame(s, [&] {
            last = rt::ds_knob("kn", 100, 100, 20, "GAIN", v, 0x508EDF, "DRAG", "Gain");
            if (rt::u_has(last)) v = last;
        });
        return last;
    }
    // Lit arc segments at the outer radius (alpha 0.95) and lit ticks (alpha 0.7).
    std::pair<int, int> lit() {
        int arcs = 0, ticks = 0;
        for (const RasterCall& c : raster.of("line")) {
            arcs += c.args[5] == 0.95;
            ticks += c.args[5] == 0.7;
        }
        return {arcs, ticks};
    }
};

TEST_F(Knob, DragUpRaisesTheValueAtOneFiftyOrSixHundredPixels) {
    EXPECT_EQ(run({100, 100, true}), -999);  // the press frame
    EXPECT_EQ(active(), "kn");
    // 30 of the 150 pixels that span the range add 0.2 to the starting 0.2.
    EXPECT_DOUBLE_EQ(run({100, 70, true}), 0.4);
    EXPECT_EQ(run({100, 69.95, true}), -999);  // changes by 0.0003: below the threshold
    EXPECT_DOUBLE_EQ(run({100, -50, true}), 1);  // 150 pixels: clamped
    // The travel is measured from the press: v is 1 by now, yet Shift gives 0.2 + 0.25 = 0.45 from
    // the value at press time.
    EXPECT_DOUBLE_EQ(run({100, -50, true, "", {}, true}), 0.2 + 150 / 600.0);
    EXPECT_EQ(run({100, -50, false}), -999);
    EXPECT_EQ(active(), "");
}

TEST_F(Knob, WheelStepsAndTheOneNotch) {
    v = 0.5;
    double later = 0;
    // Both widgets lie under the pointer and share one frame. The knob uses up the notch, so the
    // slider drawn after it must report nothing.
    frame({100, 100, false, "", {}, false, 1}, [&] {
        last = rt::ds_knob("kn", 100, 100, 20, "GAIN", v, 0x508EDF, "DRAG", "Gain");
        later = rt::u_hslider("s", 80, 90, 200, 20, 0.5, 0, 1, 0);
    });
    EXPECT_DOUBLE_EQ(last, 0.52);
    EXPECT_EQ(later, -999);
    v = 0.5;
    // Shift cuts the wheel step from 0.02 to 0.004.
    EXPECT_DOUBLE_EQ(run({100, 100, false, "", {}, true, 1}), 0.504);
    EXPECT_EQ(rt::display(rt::get_value(k::tip)), "Gain");
    rt::put(k::blk, 1);
    EXPECT_EQ(run({100, 100, true, "", {}, false, 1}), -999);
}

TEST_F(Knob, ArcAndTicksFollowTheValue) {
    struct Case {
        double v;
        int arcs, ticks;
        size_t lines;  // 36 arc pieces, the lit ticks and the unlit ones every 20 degrees, 2 for the needle
    };
    // The counts fit a sweep of 270 degrees with 18 outer pieces of 15 and a lit tick every 10. At
    // 0.5 the ticks from 0 to 130 are lit, 14 of them, and unlit ones at 140 to 260 add 7, which
    // makes 21.
    for (Case c : {Case{0, 0, 1, 36 + 14 + 2}, Case{1, 18, 28, 36 + 28 + 2}, Case{0.5, 9, 14, 36 + 21 + 2}}) {
        v = c.v;
        run({500, 500, false});
        EXPECT_EQ(lit(), std::make_pair(c.arcs, c.ticks)) << c.v;
        EXPECT_EQ(raster.of("line").size(), c.lines) << c.v;
    }
    // The label under the knob, the drag label while dragged (small tiles draw each letter twice).
    run({500, 500, false});
    EXPECT_EQ(texts(), (std::vector<std::string>{"G", "G", "A", "A", "I", "I", "N", "N"}));
    // The label starts 4 pixels below the knob: 100 + 20 + 4.
    EXPECT_EQ(raster.of("outline")[0].args[1], 124);
    run({100, 100, true});
    EXPECT_EQ(texts(), (std::vector<std::string>{"D", "D", "R", "R", "A", "A", "G", "G"}));
    // While dragged, the label's colour is mixed 0.35 of the way to white.
    EXPECT_EQ(raster.of("outline")[0].args[4], rt::c_mix(0x508EDF, 16777215, 0.35));
}

}  // namespace
