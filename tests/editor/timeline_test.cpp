// The timeline's time axis: mapping, frame snapping, tick steps, wheel zoom and pan,
// scrubbing and the scene-length drag.
#include "editor/timeline.h"
#include "editor/undo.h"
#include "editor/views.h"
#include "editor_fixture.h"
#include "rt/core.h"
#include "rt/rt_scene.h"

using namespace board;
using namespace runtime;
using namespace host;
using namespace editor;

namespace {

class TimelineTest : public EditorTest {
protected:
    RecordingRaster raster;
    UseRaster use_raster{raster};
    // The panel at (0, 500), 1000 x 240: track area from x 190, ruler y 500..526.
    static constexpr double TX = 190, Y = 500;

    TimelineTest() { rt::sc_new(rt::text("S"), rt::text("3d")); }
    void frame(double x, double y, bool down = false, double wheel = 0) {
        input.x = x;
        input.y = y;
        input.buttons[0] = down;
        input.wheel = wheel;
        rt::u_begin();
        timeline_panel(0, Y, 1000, 240);
        rt::u_end();
        input.wheel = 0;
        input.clock += 0.016;
    }
};

}  // namespace

TEST_F(TimelineTest, MappingAndFrameSnapping) {
    EXPECT_EQ(tl_px(2.5, TX), TX + 150);
    EXPECT_EQ(tl_time(TX + 150, TX), 2.5);
    struct Case {
        double fps, t, want;
    };
    const Case cases[] = {
        {30, 1.016, 1.0}, {30, 1.0167, 31.0 / 30}, {30, -0.4, 0}, {30, 0.5 / 30, 1.0 / 30},
        {0, 1.4, 1}, {0, 1.5, 2}, {24, 0.02, 0},
    };
    for (const Case& c : cases) {
        rt::sc_set("fps", rt::num(c.fps));
        EXPECT_DOUBLE_EQ(tl_snap_time(c.t), c.want) << c.fps << " " << c.t;
    }
}

TEST_F(TimelineTest, TickSteps) {
    struct Case {
        double zoom, fps, step;
    };
    const Case cases[] = {{8, 30, 8}, {30, 30, 2}, {60, 30, 1}, {500, 30, 0.25}, {2000, 30, 0.0625},
                          {2000, 1, 1}, {240, 30, 1}};
    for (const Case& c : cases) EXPECT_EQ(tl_tick_step(c.zoom, c.fps), c.step) << c.zoom;
}

TEST_F(TimelineTest, WheelZoomsAboutThePointerAndPansNeverBelowZero) {
    input.held.insert("lctrl");
    // Zoom with the pointer at 3 s: 3 s stays under it.
    frame(TX + 180, Y + 100, false, 1);
    EXPECT_NEAR(num("tl_zoom"), 69, 1e-9);
    EXPECT_NEAR(tl_time(TX + 180, TX), 3, 1e-9);
    for (int i = 0; i < 80; i++) frame(TX + 180, Y + 100, false, 1);
    EXPECT_EQ(num("tl_zoom"), 2000);
    for (int i = 0; i < 80; i++) frame(TX + 180, Y + 100, false, -1);
    EXPECT_EQ(num("tl_zoom"), 8);
    EXPECT_GE(num("tl_off"), 0);
}

TEST_F(TimelineTest, PlainWheelPansAndStopsAtZero) {
    rt::put("tl_off", 1.0);
    frame(TX + 100, Y + 100, false, -1);  // towards later times
    EXPECT_NEAR(num("tl_off"), 1.5, 1e-9);
    frame(TX + 100, Y + 100, false, 3);
    EXPECT_EQ(num("tl_off"), 0);
    frame(50, Y + 100, false, -1);  // over the label column: left to the row list
    EXPECT_EQ(num("tl_off"), 0);
}

TEST_F(TimelineTest, ScrubSnapsAndStaysInsideTheScene) {
    rt::sc_set("len", rt::num(4));
    frame(TX + 61, Y + 10, true);  // press on the ruler
    frame(TX + 61, Y + 10, true);
    EXPECT_DOUBLE_EQ(num("tl_t"), 31.0 / 30);  // 61 px is 1.0167 s: 30.5 frames round up to 31
    frame(TX + 600, Y + 10, true);
    EXPECT_EQ(num("tl_t"), 4);
    frame(0, Y + 10, true);
    EXPECT_EQ(num("tl_t"), 0);
    frame(0, Y + 10, false);
    EXPECT_EQ(text("active"), "");
}

TEST_F(TimelineTest, LengthDragTakesOneCheckpointAndKeepsTwoTenths) {
    rt::sc_set("len", rt::num(4));
    double undo_before = rt::list_len("undo");
    frame(TX + 240, Y + 10, true);  // the handle at 4 s, over the ruler: no scrub
    EXPECT_EQ(text("active"), "tl_end");
    frame(TX + 300, Y + 10, true);
    EXPECT_DOUBLE_EQ(rt::to_num(rt::sc_get("len", rt::num(0))), 5);
    frame(TX - 50, Y + 10, true);
    EXPECT_DOUBLE_EQ(rt::to_num(rt::sc_get("len", rt::num(0))), 0.2);
    frame(TX - 50, Y + 10, false);
    EXPECT_EQ(rt::list_len("undo"), undo_before + 1);
    EXPECT_EQ(rt::get("tl_t", 0), 0);  // the handle's press started no scrub
}
