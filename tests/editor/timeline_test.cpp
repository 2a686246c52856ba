// The timeline's time axis (mapping, frame snapping, tick steps, wheel zoom and pan,
// scrubbing, the scene-length drag) and its layers and keys.
#include "editor/selection.h"
#include "editor/timeline.h"
#include "editor/timeline_rows.h"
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

// ---- Layers and keys ------------------------------------------------------------------
// Row 0's middle line is at y 539, row 1's at 561; time t lies at x 190 + 60 t.

namespace {

class TimelineKeysTest : public TimelineTest {
protected:
    double a = 0, b = 0, c = 0;  // node ids
    TimelineKeysTest() {
        a = rt::to_num(rt::nd_id(rt::nd_add(rt::text("box"), rt::text("A"), 0)));
        b = rt::to_num(rt::nd_id(rt::nd_add(rt::text("box"), rt::text("B"), 0)));
        c = rt::to_num(rt::nd_id(rt::nd_add(rt::text("box"), rt::text("C"), 0)));
    }
    static double key_t(double i) { return rt::to_num(rt::key_get(i, "t")); }
    void release(double x, double y) {
        frame(x, y, false);
        frame(x, y, false);
    }
};

}  // namespace

TEST_F(TimelineKeysTest, LayersListKeyedNodesThenSelectedOnesOnce) {
    rt::key_add(c, "px", 1, 0, rt::text("linear"));
    rt::key_add(a, "py", 2, 0, rt::text("linear"));
    sel_set(rt::num(b));
    sel_add(rt::num(a));
    std::vector<double> ids;
    for (const auto& v : tl_layers()) ids.push_back(rt::to_num(v));
    EXPECT_EQ(ids, (std::vector<double>{a, c, b}));
}

TEST_F(TimelineKeysTest, KeyDragSnapsMovesAndTakesOneCheckpoint) {
    rt::key_add(a, "px", 1.01, 0, rt::text("linear"));  // between frames at 30 fps
    rt::key_add(a, "px", 2, 4, rt::text("linear"));
    rt::put("tlx:" + std::to_string(int(a)), 1.0);        // expanded: property row 1
    double undo0 = rt::list_len("undo");
    frame(TX + 60.6, Y + 61, true);  // press on the first key
    EXPECT_EQ(text("active"), "tl_keydrag");
    EXPECT_EQ(num("key_sel"), 0);
    EXPECT_DOUBLE_EQ(key_t(0), 1.0);  // snapped at once, in the frame of the press
    frame(TX + 60.6 + 29, Y + 61, true);  // from the press-time 1.01 s: 1.493 s, frame 45
    EXPECT_DOUBLE_EQ(key_t(0), 1.5);
    frame(TX + 60.6 + 120, Y + 61, true);  // past its neighbour: storage keeps the index
    EXPECT_DOUBLE_EQ(key_t(0), 3.0);
    EXPECT_DOUBLE_EQ(num("tl_t"), 3.0);
    release(TX + 180, Y + 61);
    EXPECT_EQ(text("active"), "");
    EXPECT_EQ(rt::list_len("undo"), undo0 + 1);
    EXPECT_EQ(rt::display(rt::key_list(a, "px")), "[1, 0]");
    undo_do();
    EXPECT_DOUBLE_EQ(key_t(0), 1.01);
    input.buttons[1] = true;  // a right press on the second key: its menu, nothing else
    frame(TX + 120, Y + 61);
    input.buttons[1] = false;
    EXPECT_EQ(num("key_sel"), 1);
    EXPECT_EQ(text("ctx_kind"), "key");
    EXPECT_EQ(text("ctx_arg"), "1");
    EXPECT_EQ(rt::list_len("undo"), undo0);
}

TEST_F(TimelineKeysTest, GroupDragMovesTheLayersKeysAndPicksUpKeysItLandsOn) {
    rt::key_add(a, "px", 1, 0, rt::text("linear"));
    rt::key_add(a, "py", 1, 0, rt::text("linear"));
    rt::key_add(a, "px", 2, 5, rt::text("linear"));
    rt::key_add(b, "px", 1, 0, rt::text("linear"));  // another node's key stays
    double undo0 = rt::list_len("undo");
    frame(TX + 60, Y + 39, true);  // layer row of A, the key time 1 s
    EXPECT_EQ(text("active"), "tl_timedrag");
    EXPECT_EQ(rt::to_num(sel_main()), a);
    EXPECT_EQ(num("kd_cur"), 1);
    frame(TX + 90, Y + 39, true);
    EXPECT_DOUBLE_EQ(key_t(0), 1.5);
    EXPECT_DOUBLE_EQ(key_t(1), 1.5);
    EXPECT_DOUBLE_EQ(key_t(2), 2);
    EXPECT_DOUBLE_EQ(key_t(3), 1);
    frame(TX + 120, Y + 39, true);  // onto the 2 s key: from now on all three move
    frame(TX + 150, Y + 39, true);
    for (double i = 0; i < 3; i++) EXPECT_DOUBLE_EQ(key_t(i), 2.5) << i;
    EXPECT_DOUBLE_EQ(key_t(3), 1);
    release(TX + 150, Y + 39);
    EXPECT_EQ(num("kd_cur"), -1);
    EXPECT_EQ(rt::list_len("undo"), undo0 + 1);
}

TEST_F(TimelineKeysTest, EmptyLayerTrackScrubsAndDoubleClickAddsAKeyOnTheCurve) {
    rt::key_add(a, "px", 0, 0, rt::text("linear"));
    rt::key_add(a, "px", 2, 4, rt::text("linear"));
    rt::put("tlx:" + std::to_string(int(a)), 1.0);
    frame(TX + 30, Y + 39, true);  // layer row, away from the diamonds
    EXPECT_EQ(text("active"), "tl_scrub");
    EXPECT_DOUBLE_EQ(num("tl_t"), 0.5);
    release(TX + 30, Y + 39);
    double undo0 = rt::list_len("undo");
    frame(TX + 60, Y + 61, true);  // property row, between the keys: a press does nothing
    frame(TX + 60, Y + 61, false);
    EXPECT_EQ(rt::key_count(), 2);
    frame(TX + 60, Y + 61, true);  // the second press is a double click
    release(TX + 60, Y + 61);
    ASSERT_EQ(rt::key_count(), 3);
    EXPECT_DOUBLE_EQ(key_t(2), 1);
    EXPECT_DOUBLE_EQ(rt::to_num(rt::key_get(2, "v")), 2);
    EXPECT_EQ(rt::display(rt::key_get(2, "e")), "cubic_in_out");
    EXPECT_EQ(rt::list_len("undo"), undo0 + 1);
}

TEST_F(TimelineKeysTest, ChevronExpandsAndKeyButtonActsOnReleaseOverIt) {
    rt::key_add(a, "px", 1, 0, rt::text("linear"));
    frame(8, Y + 39, true);  // chevron
    release(8, Y + 39);
    EXPECT_EQ(num("tlx:" + std::to_string(int(a))), 1);
    frame(100, Y + 39, true);  // the name cell selects
    release(100, Y + 39);
    EXPECT_EQ(rt::to_num(sel_main()), a);
    double keys0 = rt::key_count();
    frame(152, Y + 13, true);  // Key button: press, move off, release
    frame(300, Y + 13, true);
    release(300, Y + 13);
    EXPECT_EQ(rt::key_count(), keys0);
    frame(152, Y + 13, true);
    release(152, Y + 13);
    EXPECT_EQ(rt::key_count(), keys0 + 9);  // px py pz rx ry rz sx sy sz at the playhead
}
