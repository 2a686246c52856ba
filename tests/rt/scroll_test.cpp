/*
 * Drives the vertical and horizontal scroll bars through scripted pointer frames and checks the
 * offset they return, the thumb and track they draw, and the wheel_used and bar_busy keys. The
 * caller owns the offset: it goes into the call and the result is stored for the next frame. Drag
 * state outlives a frame, so a sequence of steps matters, and a step with the button up ends one
 * drag before the next begins.
 */
#include "rt/theme.h"
#include "tests/rt/widget_frames.h"

using namespace host;

namespace {

namespace k = rt::keys;

// The area (0, 100) 300 x 400; its bar column starts at x 290.
class Scroll : public FrameScript {
protected:
    // Kept between run() calls, so an expected value often builds on the step before it.
    double off = 0;
    double content = 1600;
    double run(const Step& s, bool ctrl = false) {
        frame(s, [&] {
            if (ctrl) {
                input.held.insert("lctrl");
                // The lambda runs inside a frame, so the key is added late and input is taken in
                // again before the bar is called.
                rt::u_begin();  // again, with Ctrl held
                raster.calls.clear();
            }
            off = rt::u_scroll_y("sb", 0, 100, 300, 400, content, off);
        });
        return off;
    }
    // Needs a frame that drew a bar: back() on an empty list is undefined.
    RasterCall thumb() { return raster.of("rrect").back(); }
};

TEST_F(Scroll, ThumbSizeAndPlace) {
    struct Case {
        double content, offset, thumb_top, thumb_h;
    };
    // Thumb height is 400 * 400 / content, at least 28. Content 1600 gives 100, leaving 300 of
    // travel for 1200 of offset, so 600 puts the top at 100 + 150 = 250. Content 10000 would give
    // 16, so 28 is used and the end lies at 100 + 372.
    for (Case c : {Case{1600, 600, 250, 100}, Case{1600, 0, 100, 100}, Case{1600, 1200, 400, 100},
                   Case{10000, 9600, 472, 28}}) {
        content = c.content;
        off = c.offset;
        run({10, 10, false});
        EXPECT_EQ(thumb().args, args({291, c.thumb_top + 1, 6, c.thumb_h - 2, 3, rt::theme::thumb, 1})) << c.content;
    }
    auto track = raster.of("rect")[0];
    EXPECT_EQ(track.args, args({290, 101, 8, 398, 0, 0.35}));
}

TEST_F(Scroll, WheelTwentyFourPixelsAUnitOnceAFrameAndNotWithCtrl) {
    off = 600;
    EXPECT_EQ(run({50, 200, false, "", {}, false, 1}), 576);
    EXPECT_EQ(key(k::wheel_used), 1);
    // 576 + 2400 is clamped to the range, 1600 - 400.
    EXPECT_EQ(run({50, 200, false, "", {}, false, -100}), 1200);
    // Taking the wheel would have given 1176.
    EXPECT_EQ(run({50, 200, false, "", {}, false, 1}, true), 1200);
    EXPECT_EQ(key(k::wheel_used), 0);
    EXPECT_EQ(run({500, 200, false, "", {}, false, 1}), 1200);  // not over the area

    // Overlapping areas: the first called takes the wheel; one whose content fits leaves it.
    double a = 100, b = 100, fits = 0;
    frame({50, 200, false, "", {}, false, 1}, [&] {
        fits = rt::u_scroll_y("fit", 0, 100, 300, 400, 300, 0);
        a = rt::u_scroll_y("a", 0, 100, 300, 400, 1600, a);
        b = rt::u_scroll_y("b", 0, 100, 300, 400, 1600, b);
    });
    EXPECT_EQ(fits, 0);
    EXPECT_EQ(a, 76);
    EXPECT_EQ(b, 100);
}

TEST_F(Scroll, PressBesideTheThumbJumpsOnItHoldsAndDragsPin) {
    EXPECT_EQ(run({292, 400, true}), 1000);  // (300 - 50) / 300 of 1200
    EXPECT_EQ(key(k::bar_busy), 1);
    EXPECT_EQ(run({292, 2000, true}), 1200);
    EXPECT_EQ(run({900, -500, true}), 0);  // anywhere while held
    run({900, -500, false});
    // The pointer is off the bar, so a drag still alive would have moved the offset to 1000.
    EXPECT_EQ(run({900, 400, true}), 0);  // released: the drag ended
    run({900, 400, false});

    off = 600;  // thumb from y 250 to 350
    EXPECT_EQ(run({292, 260, true}), 600);
    // Each pixel of travel is worth 1200 / 300 = 4 of offset.
    EXPECT_EQ(run({292, 290, true}), 600 + 30 * 4);
    run({292, 290, false});
}

TEST_F(Scroll, OffsetsAreClampedAndFittingContentDrawsNoBar) {
    off = -20;
    EXPECT_EQ(run({900, 900, false}), 0);
    off = 5000;
    EXPECT_EQ(run({900, 900, false}), 1200);
    content = 390;
    off = 50;
    // Content 390 is shorter than the view of 400, so the old offset of 50 falls to 0.
    EXPECT_EQ(run({50, 200, false, "", {}, false, 1}), 0);
    EXPECT_TRUE(raster.drawing().empty());
    EXPECT_EQ(key(k::wheel_used), 0);
}

TEST_F(Scroll, BlockedBarIsDrawnButTakesNothingUnlessItsDragBeganBefore) {
    rt::put(k::blk, 1);
    off = 600;
    EXPECT_EQ(run({292, 400, true, "", {}, false, 1}), 600);
    EXPECT_EQ(key(k::bar_busy), 0);
    EXPECT_EQ(thumb().args[1], 251);
    run({292, 400, false});
    rt::put(k::blk, 0);
    // Jumps to 1000 with the thumb centred on the pointer, which starts the drag that the block
    // must not cut off.
    run({292, 400, true});
    rt::put(k::blk, 1);
    EXPECT_EQ(run({292, 200, true}), 200);  // grabbed at the thumb's middle: (200 - 50 - 100) / 300
}

TEST_F(Scroll, TwentyEightPixelViewDragsOverTheWholeRange) {
    double s = 0;
    auto bar = [&](const Step& st) {
        frame(st, [&] { s = rt::u_scroll_y("tiny", 0, 0, 100, 28, 200, s); });
        return s;
    };
    EXPECT_EQ(bar({95, 10, true}), 0);  // on the thumb
    // The thumb's least height, 28, fills the view and leaves no travel, yet one pixel still
    // covers the range of 200 - 28.
    EXPECT_EQ(bar({95, 11, true}), 172);
    EXPECT_EQ(bar({95, 11.5, true}), 172);
}

TEST_F(Scroll, HorizontalStrip) {
    double s = 0;
    auto strip = [&](const Step& st, double view, double content) {
        frame(st, [&] { s = rt::u_scroll_x("hx", 100, 50, 400, view, content, s); });
        return s;
    };
    s = 30;
    // Content that fits resets the offset but, unlike the vertical bar, still draws the track.
    EXPECT_EQ(strip({200, 55, false}, 500, 400), 0);
    EXPECT_EQ(raster.drawing()[0].args, args({100, 50, 400, 10, 0, 0.25}));
    EXPECT_EQ(raster.of("rrect").size(), 0u);

    // view 100 of 400: thumb 100 wide, track 300, m 300; the wheel does nothing.
    s = 150;
    EXPECT_EQ(strip({300, 55, false, "", {}, false, 3}, 100, 400), 150);
    EXPECT_EQ(key(k::wheel_used), 0);
    EXPECT_EQ(raster.of("rrect")[0].args, args({251, 51, 98, 8, 3, rt::theme::thumb_hover, 1}));
    // 110 - 50 - 100 is -40, clamped to 0.
    EXPECT_EQ(strip({110, 49, true}, 100, 400), 0);  // beside the thumb, in the zone above the strip
    EXPECT_DOUBLE_EQ(strip({340, 200, true}, 100, 400), 190);  // grabbed at the thumb's middle
    EXPECT_EQ(strip({2000, 200, true}, 100, 400), 300);
}

}  // namespace
