// The 3-D viewport: picking, the gizmo's arithmetic, the cutscene preview's values,
// and whole editor frames driven by the pointer (camera, move drag, gizmo drag, drop).
#include <cmath>

#include "editor/app.h"
#include "editor/cut_preview.h"
#include "editor/gizmo.h"
#include "editor/layout.h"
#include "editor/layout_constants.h"
#include "editor/pick.h"
#include "editor/selection.h"
#include "editor/view3d.h"
#include "editor/views.h"
#include "editor_fixture.h"
#include "rt/core.h"
#include "rt/rt_cam.h"
#include "rt/rt_scene.h"

using namespace runtime;
using namespace host;
using namespace editor;

namespace {

double add(std::string_view kind, double x, double y, double z, double size = 1) {
    double row = rt::nd_add(rt::text(kind), rt::text(kind), 0);
    for (auto [c, v] : {std::pair{"px", x}, {"py", y}, {"pz", z}, {"sx", size}, {"sy", size}, {"sz", size}})
        rt::nd_set(row, c, rt::num(v));
    return row;
}

// A camera 10 units in front of the origin looking along +z through an 800 x 600
// view: a point on the plane z = 0 lies 50 px from the centre per world unit.
void fixed_camera() {
    rt::cam_viewport(0, 0, 800, 600);
    rt::cam_set(0, 0, -10, 0, 0, 2);
}

}  // namespace

TEST_F(EditorTest, PickTakesTheNodeUnderThePointer) {
    struct Case {
        const char* what;
        void (*setup)();
        double mx, my, want;
    };
    const Case cases[] = {
        {"empty scene", [] {}, 400, 300, -1},
        {"both within 14 px: the earlier row even when the later is nearer",
         [] { add("box", 0.2, 0, 0), add("box", 0.1, 0, 0); }, 400, 300, 0},
        {"20 and 30 px away: the nearer whatever the order",
         [] { add("box", 0.6, 0, 0), add("box", 0.4, 0, 0); }, 400, 300, 1},
        {"a tiny node within 10 px", [] { add("box", 0, 0, 0, 0.01); }, 409, 300, 0},
        {"a tiny node 11 px away", [] { add("box", 0, 0, 0, 0.01); }, 411, 300, -1},
        {"a marker kind is 0.6 units whatever its scale", [] { add("light", 0, 0, 0, 0.01); }, 425, 300, 0},
        {"hidden", [] { rt::nd_set(add("box", 0, 0, 0), "vis", rt::num(0)); }, 400, 300, -1},
        {"locked", [] { rt::nd_set(add("box", 0, 0, 0), "lock", rt::num(1)); }, 400, 300, -1},
        {"behind the camera", [] { add("box", 0, 0, -13); }, 400, 300, -1},
        {"a 2-D kind", [] { add("label", 0, 0, 0); }, 400, 300, -1},
        // The ray through (400, 400) meets y = 2 at z = 2.
        {"a plane under the pointer", [] { add("plane", 0, 2, 2); }, 400, 400, 0},
        {"of two planes the later row", [] { add("plane", 0, 2, 2), add("plane", 0.5, 2, 2); }, 400, 400, 1},
        {"a plane only when no other node is", [] { add("plane", 0, 2, 2), add("box", 0, 2, 2); }, 400, 400, 1},
        {"a plane missed by its size", [] { add("plane", 3, 2, 2); }, 400, 400, -1},
        {"a plane above the eye line", [] { add("plane", 0, -2, 2); }, 400, 400, -1},
    };
    for (const Case& c : cases) {
        rt::sc_new(rt::text("S"), rt::text("3d"));
        fixed_camera();
        c.setup();
        EXPECT_EQ(view3d_pick(c.mx, c.my, 0), c.want) << c.what;
    }
}

TEST_F(EditorTest, FloorHitSnapsWhileSnappingIsOn) {
    rt::sc_new(rt::text("S"), rt::text("3d"));
    rt::sc_set("floor", rt::num(2));
    fixed_camera();
    struct Case {
        double snap, step, mx, my;
        bool ok;
        double x, z;
    };
    const Case cases[] = {
        {0, 1, 430, 400, true, 0.6, 2},   // x = 30 px at depth 12 over 600
        {1, 1, 430, 400, true, 1, 2},
        {1, 0.25, 430, 400, true, 0.5, 2},
        {1, 0, 430, 400, true, 0.6, 2},   // no step: no snapping
        {1, 1, 430, 300, false, 0, 0},    // parallel to the floor
        {1, 1, 430, 200, false, 0, 0},    // pointing away from it
    };
    for (const Case& c : cases) {
        rt::put("snap_on", c.snap);
        rt::put("grid_step", c.step);
        rt::put("hit_x", 99.0);
        EXPECT_EQ(view3d_hit(c.mx, c.my), c.ok) << c.my;
        EXPECT_EQ(num("hit_ok"), c.ok ? 1 : 0);
        if (!c.ok) {
            EXPECT_EQ(num("hit_x"), 99);  // kept from before
            continue;
        }
        EXPECT_NEAR(num("hit_x"), c.x, 1e-9) << c.snap << " " << c.step;
        EXPECT_NEAR(num("hit_z"), c.z, 1e-9);
        EXPECT_EQ(num("hit_y"), 2);
    }
}

TEST_F(EditorTest, GizmoArithmetic) {
    const double v0[9] = {0.2, -1, 3, 0.1, 0.5, 0.3, 2, 4, 1};
    // Screen vectors of the X, Y and Z handles at the press; Y points up the screen.
    const double handles[6] = {110, 0, 0, -110, 0, 0};
    struct Case {
        const char* what;
        const char* tool;
        const char* axis;
        double dx, dy;
        bool snap;
        std::vector<std::pair<std::string, double>> want;
    };
    const double snap15 = 0.2617994;
    const Case cases[] = {
        {"along X by the handle's length", "move", "x", 110, 0, false, {{"px", 1.2}}},
        {"across X", "move", "x", 0, 80, false, {{"px", 0.2}}},
        {"Y upwards raises the node", "move", "y", 0, -55, false, {{"py", -1.5}}},
        {"Z handle of no length", "move", "z", 40, 40, false, {{"pz", 3}}},
        {"snapped to the grid", "move", "x", 80, 0, true, {{"px", 1}}},
        {"a ring under the move tool", "move", "ring", 80, 0, false, {}},
        {"scale along Y", "scale", "y", 0, -55, false, {{"sy", 6}}},
        {"scale never snaps", "scale", "x", 11, 0, true, {{"sx", 2.2}}},
        {"scale shrinks to the factor 0.01", "scale", "x", -500, 0, false, {{"sx", 0.02}}},
        {"uniform 120 px doubles", "scale", "uni", 120, 70, false, {{"sx", 4}, {"sy", 8}, {"sz", 2}}},
        {"uniform from 118.8 px left", "scale", "uni", -200, 0, false, {{"sx", 0.02}, {"sy", 0.04}, {"sz", 0.01}}},
        {"rotate", "rotate", "ring", 10, 30, false, {{"ry", 0.62}}},
        {"rotate snaps to 15 degrees", "rotate", "ring", 10, 0, true, {{"ry", 2 * snap15}}},
        {"any handle rotates", "rotate", "x", -100, 0, true, {{"ry", -3 * snap15}}},
    };
    rt::put("grid_step", 1.0);
    for (const Case& c : cases) {
        GizmoWrites w = gizmo_drag_values({c.tool, c.axis, v0, handles, c.dx, c.dy, 1, c.snap});
        ASSERT_EQ(w.n, static_cast<int>(c.want.size())) << c.what;
        for (int k = 0; k < w.n; k++) {
            EXPECT_EQ(w.column[k], c.want[k].first) << c.what;
            EXPECT_NEAR(w.value[k], c.want[k].second, 1e-9) << c.what;
        }
    }
    // Scales never go below 0.001.
    const double tiny[9] = {0, 0, 0, 0, 0, 0, 0.01, 0.01, 0.01};
    GizmoWrites w = gizmo_drag_values({"scale", "uni", tiny, handles, -1000, 0, 1, false});
    EXPECT_EQ(w.value[0], 0.001);
}

TEST_F(EditorTest, CutscenePreviewValues) {
    rt::sc_new(rt::text("C"), rt::text("cutscene"));
    auto clip = [](const char* track, double t, double d, const char* kind, const char* c = "") {
        return rt::clip_add(rt::text(track), t, d, rt::text(kind), rt::text(""), rt::text(""), rt::text(c), 0,
                            rt::text(""));
    };
    auto at = [&](double t) {
        cut_preview_eval(t);
        return std::vector<double>{num("cut_fade"), num("cut_box"), num("cut_flash")};
    };
    clip("fx", 10, 2, "fade_out");
    clip("fx", 0, 2, "fade_in");
    clip("fx", 20, 4, "letterbox");
    clip("fx", 30, 1, "flash", "0.5");
    clip("fx", 40, 2, "fade_out", "2");
    clip("fx", 40, 2, "fade_in", "2");
    clip("fx", 50, 0, "flash");
    clip("fx", 60, 1, "sparkle");
    struct Case {
        double t, fade, box, flash;
    };
    const Case cases[] = {
        {0, 1, 0, 0},     {1, 0.5, 0, 0},    {2.5, 0, 0, 0},       // fade in, then nothing
        {9.9, 0, 0, 0},   {11, 0.5, 0, 0},   {15, 1, 0, 0},        // fade out holds black after its end
        {20.5, 1, 0.5, 0}, {21, 1, 1, 0},    {22, 1, 1, 0},  {23.5, 1, 0.5, 0},  // letterbox quarters
        {30, 1, 0, 0.5},  {30.5, 1, 0, 0.25},                      // flash at strength 0.5
        {40.5, 1, 0, 0},                                           // overlapping: the larger, at most 1
        {50.0005, 1, 0, 0.5}, {50.002, 1, 0, 0},                   // a clip of no length lasts 0.001 s
        {60.5, 1, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<double> got = at(c.t);
        EXPECT_NEAR(got[0], c.fade, 1e-9) << c.t;
        EXPECT_NEAR(got[1], c.box, 1e-9) << c.t;
        EXPECT_NEAR(got[2], c.flash, 1e-9) << c.t;
    }

    // The dialog line and the camera of the active clips.
    double d = rt::clip_add(rt::text("dialog"), 0, 2, rt::text("title"), rt::text("King"), rt::text("Hail"),
                            rt::text(""), 0, rt::text(""));
    ASSERT_GE(d, 0);
    rt::clip_add(rt::text("camera"), 0, 5, rt::text("cut"), rt::text(""), rt::text(""), rt::text("1,2,3,0.5,0.1,4"),
                 0, rt::text(""));
    cut_preview_eval(1);
    EXPECT_EQ(text("cut_speaker"), "King");
    EXPECT_EQ(text("cut_text"), "Hail");
    EXPECT_EQ(text("cut_dialog_kind"), "title");
    EXPECT_NEAR(rt::cam_x(), 1, 1e-9);
    EXPECT_NEAR(rt::cam_zd(), 4, 1e-9);
    cut_preview_eval(3);
    EXPECT_EQ(text("cut_text"), "");
    EXPECT_EQ(text("cut_dialog_kind"), "title");  // kept when no line is active
}

namespace {

// Whole editor frames at 1360 x 820 with the default panels: the view is 800 px wide
// from x = 260.
class ViewportFrameTest : public EditorTest {
protected:
    RecordingRaster raster;
    UseRaster use_raster{raster};
    const double vx = 260, vy = layout::kContentTop, vw = 800, vh = 820 - layout::kStatusBarH - 240 - vy;

    ViewportFrameTest() {
        raster.width = 1360;
        raster.height = 820;
        rt::sc_new(rt::text("S"), rt::text("3d"));
    }
    void frame(double x, double y, bool left = false, bool right = false) {
        input.x = x;
        input.y = y;
        input.buttons[0] = left;
        input.buttons[1] = right;
        raster.calls.clear();
        rt::u_begin();
        draw_frame();
        rt::u_end();
        input.clock += 0.016;
        input.wheel = 0;
    }
    double cx() const { return vx + vw / 2; }
    double cy() const { return vy + vh / 2; }
    rt::Vec3 screen_of(double row) {
        rt::Vec3 p = rt::nd_world_pos_t(row, 0);
        return rt::cam_project(p.x, p.y, p.z);
    }
    double undo_len() { return rt::list_len("undo"); }
};

}  // namespace

TEST_F(ViewportFrameTest, CameraOrbitsPansFliesAndZooms) {
    frame(cx(), cy());
    EXPECT_EQ(text("ed_cam_pose"), rt::display(rt::fmt3(rt::cam_x())) + "," +
                                       rt::display(rt::fmt3(rt::cam_y())) + "," + rt::display(rt::fmt3(rt::cam_z())) +
                                       ",0.6,0.42,2");
    frame(cx(), cy(), false, true);
    EXPECT_EQ(text("active"), "v3_orbit");
    frame(cx() + 100, cy() + 1000, false, true);  // far down: the pitch stops
    EXPECT_NEAR(num("ed_yaw"), 0.6 + 100 * 0.0055, 1e-9);
    EXPECT_EQ(num("ed_pitch"), 1.52);
    frame(cx() + 100, cy() + 1000, false, false);
    EXPECT_EQ(text("active"), "");

    // Twice the orbit speed turns twice as far.
    rt::put("orbit_speed", 2.0);
    rt::put("ed_pitch", 0.0);
    frame(cx(), cy());
    frame(cx(), cy(), false, true);
    frame(cx(), cy() + 10, false, true);
    EXPECT_NEAR(num("ed_pitch"), 10 * 0.0055 * 2, 1e-9);

    // W held during the drag flies along the camera's forward axis, dist x dt x 0.9.
    rt::Vec3 f = rt::cam_forward();
    double tx = rt::get("ed_tx", 0), tz = rt::get("ed_tz", 0);
    input.held = {"w"};
    frame(cx(), cy() + 10, false, true);
    EXPECT_NEAR(num("ed_tx") - tx, f.x * 16 * 0.016 * 0.9, 1e-9);
    EXPECT_NEAR(num("ed_tz") - tz, f.z * 16 * 0.016 * 0.9, 1e-9);
    frame(cx(), cy() + 10, false, false);
    tx = num("ed_tx");
    frame(cx(), cy() + 10);  // W without a button leaves the camera alone
    EXPECT_EQ(num("ed_tx"), tx);
    input.held.clear();

    // Shift with the right button pans: the target moves against the pointer, angles stay.
    rt::put("orbit_speed", 1.0);
    double yaw = num("ed_yaw");
    input.held = {"lshift"};
    frame(cx(), cy(), false, true);
    frame(cx() + 100, cy(), false, true);
    input.held.clear();
    frame(cx() + 100, cy(), false, false);
    EXPECT_EQ(num("ed_yaw"), yaw);
    EXPECT_LT(num("ed_tx"), tx);

    // The wheel: +1 brings the camera 12 % closer, never below 0.5.
    input.wheel = 1;
    frame(cx(), cy());
    EXPECT_NEAR(num("ed_dist"), 16 * 0.88, 1e-9);
    input.wheel = -1;
    frame(cx(), cy());
    EXPECT_NEAR(num("ed_dist"), 16, 1e-9);
    for (int i = 0; i < 60; i++) {
        input.wheel = 5;
        frame(cx(), cy());
    }
    EXPECT_EQ(num("ed_dist"), 0.5);
    input.wheel = 1;  // over a side panel the view takes no wheel
    frame(100, cy());
    EXPECT_EQ(num("ed_dist"), 0.5);
}

TEST_F(ViewportFrameTest, MoveDragSnapsLeavesOneUndoEntryAndCtrlFreesIt) {
    double row = add("box", 0, -1, 0);
    frame(cx(), cy());
    rt::Vec3 p = screen_of(row);
    frame(p.x, p.y, true);  // press: selects and grabs
    EXPECT_TRUE(sel_has(rt::nd_id(row)));
    EXPECT_EQ(text("active"), "v3_move");
    frame(p.x + 120, p.y + 35, true);
    frame(p.x + 160, p.y + 45, true);
    frame(p.x + 160, p.y + 45, false);
    EXPECT_EQ(text("active"), "");
    double x = rt::to_num(rt::nd_get(row, "px")), z = rt::to_num(rt::nd_get(row, "pz"));
    EXPECT_TRUE(x != 0 || z != 0);
    EXPECT_EQ(x, std::round(x));
    EXPECT_EQ(z, std::round(z));
    EXPECT_EQ(rt::to_num(rt::nd_get(row, "py")), -1);  // the drag keeps the height
    EXPECT_EQ(undo_len(), 1);

    // Ctrl held through a drag moves freely (a Ctrl press itself only toggles).
    rt::put("ed_tx", x);  // keep the node near the view's middle
    rt::put("ed_tz", z);
    frame(cx(), cy());
    p = screen_of(row);
    frame(p.x, p.y, true);
    input.held = {"lctrl"};
    frame(p.x + 37, p.y + 11, true);
    input.held.clear();
    frame(p.x + 37, p.y + 11, false);
    double fx = rt::to_num(rt::nd_get(row, "px"));
    EXPECT_NE(fx, std::round(fx));
    EXPECT_EQ(undo_len(), 2);

    // A press on empty floor clears the selection and takes no checkpoint.
    frame(vx + 5, vy + vh - 5, true);
    frame(vx + 5, vy + vh - 5, false);
    EXPECT_EQ(sel_count(), 0);
    EXPECT_EQ(undo_len(), 2);
}

TEST_F(ViewportFrameTest, GizmoDragMovesAlongTheHandle) {
    rt::put("snap_on", 0.0);
    double row = add("box", 0, -1, 0);
    sel_set(rt::nd_id(row));
    frame(cx(), cy());
    rt::Vec3 c = screen_of(row);
    double len = 110 / rt::max(20, rt::cam_scale_at(c.z));
    rt::Vec3 ex = rt::cam_project(len, -1, 0);
    frame(ex.x, ex.y);
    EXPECT_EQ(text("gz_hover"), "x");
    frame(ex.x, ex.y, true);
    EXPECT_EQ(text("active"), "v3_gizmo");
    EXPECT_EQ(undo_len(), 1);  // taken at the press, before anything moves
    EXPECT_EQ(rt::to_num(rt::nd_get(row, "px")), 0);
    // Dragged by the handle's own screen vector: one handle length along x.
    frame(ex.x + (ex.x - c.x), ex.y + (ex.y - c.y), true);
    EXPECT_NEAR(rt::to_num(rt::nd_get(row, "px")), len, 1e-6);
    EXPECT_EQ(rt::to_num(rt::nd_get(row, "pz")), 0);
    frame(ex.x + (ex.x - c.x), ex.y + (ex.y - c.y), false);
    EXPECT_EQ(text("active"), "");
    EXPECT_EQ(undo_len(), 1);

    // The rotate tool snaps to 15 degrees; the select tool has no handles.
    rt::put("snap_on", 1.0);
    put_text("tool", "rotate");
    frame(cx(), cy());
    c = screen_of(row);
    frame(c.x + 44, c.y, true);
    EXPECT_EQ(text("gz_axis"), "ring");
    frame(c.x + 44 + 50, c.y + 20, true);
    frame(c.x + 44 + 50, c.y + 20, false);
    EXPECT_NEAR(rt::to_num(rt::nd_get(row, "ry")), 2 * 0.2617994, 1e-9);
    put_text("tool", "select");
    frame(c.x + 44, c.y);
    EXPECT_EQ(text("gz_hover"), "");
}

TEST_F(ViewportFrameTest, DroppedAssetLandsAtTheFloorHit) {
    put_text("drop_path", "assets/crate.glb");
    frame(cx() + 40, vy + vh - 40);
    EXPECT_EQ(text("drop_path"), "");
    ASSERT_EQ(rt::nd_count(), 1);
    EXPECT_EQ(rt::display(rt::nd_get(0, "kind")), "model");
    EXPECT_EQ(num("hit_ok"), 1);
    EXPECT_EQ(rt::to_num(rt::nd_get(0, "px")), num("hit_x"));
    EXPECT_EQ(rt::to_num(rt::nd_get(0, "pz")), num("hit_z"));
    EXPECT_TRUE(num("hit_x") != 0 || num("hit_z") != 0);

    // Released over the dock below the view: discarded.
    put_text("drop_path", "assets/crate.glb");
    frame(cx(), vy + vh + 30);
    EXPECT_EQ(text("drop_path"), "");
    EXPECT_EQ(rt::nd_count(), 1);
}

TEST_F(ViewportFrameTest, CutsceneCameraTakesTheView) {
    rt::sc_new(rt::text("C"), rt::text("cutscene"));
    add("box", 0, -1, 0);
    rt::clip_add(rt::text("camera"), 0, 5, rt::text("cut"), rt::text(""), rt::text(""), rt::text("1,-2,-8,0,0.1,3"),
                 0, rt::text(""));
    frame(cx(), cy());
    EXPECT_EQ(text("ed_cam_pose"), "1,-2,-8,0,0.1,3");
    double dist = num("ed_dist");
    input.wheel = 1;
    frame(cx(), cy());
    EXPECT_EQ(num("ed_dist"), dist);  // the editor camera does not run
    frame(cx(), cy(), false, true);
    EXPECT_NE(text("active"), "v3_orbit");
    frame(cx(), cy(), false, false);
    bool labelled = false;
    for (const RasterCall& c : raster.of("text")) labelled |= c.text.find("CUTSCENE CAMERA") != std::string::npos;
    EXPECT_TRUE(labelled);
    // Outside every camera clip the editor camera is back.
    rt::put("tl_t", 6.0);
    frame(cx(), cy());
    EXPECT_TRUE(text("ed_cam_pose").ends_with(",0.6,0.42,2")) << text("ed_cam_pose");
}

namespace {

// The editor run headless at 1280 x 720, menus and all.
class ViewportRunTest : public EditorTest {
protected:
    RecordingRaster raster;
    UseRaster use_raster{raster};
    EditorRun run;

    ViewportRunTest() {
        raster.record = false;
        app_start(run);
    }
    void frame(double x, double y, int button = -1) {
        input.x = x;
        input.y = y;
        for (int b = 0; b < 3; b++) input.buttons[b] = b == button;
        input.clock += 0.016;
        app_frame(run);
    }
    // A right press at (x, y), motion by (dx, dy) with the button held, the release.
    void right_click(double x, double y, double dx = 0, double dy = 0) {
        frame(x, y);
        frame(x, y, 1);
        frame(x + dx, y + dy, 1);
        frame(x + dx, y + dy);
    }
};

}  // namespace

TEST_F(ViewportRunTest, RightClickMenuAddsTheLightAtTheFloorHit) {
    const double x = 700, y = 300;  // below the horizon of the default camera
    double before = rt::nd_count();
    right_click(x, y);
    ASSERT_EQ(num("ctx_open"), 1);
    EXPECT_EQ(text("ctx_kind"), "viewport");
    EXPECT_EQ(num("hit_ok"), 1);
    double hx = num("hit_x"), hz = num("hit_z");
    EXPECT_TRUE(hx != 0 || hz != 0);
    // Rows from y + 4, 22 px each: "Add Light here" is the third.
    frame(x + 40, y + 4 + 2 * 22 + 11);
    frame(x + 40, y + 4 + 2 * 22 + 11, 0);
    frame(x + 40, y + 4 + 2 * 22 + 11);
    EXPECT_EQ(num("ctx_open"), 0);
    ASSERT_EQ(rt::nd_count(), before + 1);
    double row = sel_index();
    EXPECT_EQ(rt::display(rt::nd_get(row, "kind")), "light");
    EXPECT_EQ(rt::to_num(rt::nd_get(row, "px")), hx);
    EXPECT_EQ(rt::to_num(rt::nd_get(row, "pz")), hz);
}

TEST_F(ViewportRunTest, RightDragOfFourPixelsOpensNothing) {
    struct Case {
        double dx, dy;
        bool opens;
    };
    for (Case c : {Case{2, 1, true}, Case{3, 1, false}, Case{0, 4, false}, Case{-2, 0, true}}) {
        rt::put("ctx_open", 0.0);
        right_click(700, 300, c.dx, c.dy);
        EXPECT_EQ(num("ctx_open") > 0.5, c.opens) << c.dx << "," << c.dy;
    }
    // Pressed inside, released outside the view: no menu.
    rt::put("ctx_open", 0.0);
    frame(700, 300);
    frame(700, 300, 1);
    frame(1270, 300, 1);
    frame(1270, 300);
    EXPECT_EQ(num("ctx_open"), 0);
}

// A model dragged by its row in the assets panel and released over the view.
TEST_F(FolderEditorTest, AssetDraggedFromTheAssetsPanelLandsInTheView) {
    RecordingRaster raster;
    UseRaster use_raster{raster};
    raster.width = 1360;
    raster.height = 820;
    raster.record = false;
    host_write("p/assets/models/crate.glb", "x");
    put_text("proj_root", "p");
    rt::sc_new(rt::text("S"), rt::text("3d"));
    auto frame = [&](double x, double y, bool down) {
        input.x = x;
        input.y = y;
        input.buttons[0] = down;
        input.clock += 0.016;
        rt::u_begin();
        draw_frame();
        draw_floating();
        rt::u_end();
    };
    // The assets panel sits below the hierarchy in the left column; its first row
    // starts 78 px below the panel's top.
    const double top = layout::kContentTop, bottom = 820 - layout::kStatusBarH;
    const double row_y = top + std::floor((bottom - top) * 0.5) + 78 + 10;
    frame(60, row_y, false);
    frame(60, row_y, true);
    EXPECT_EQ(text("drag_path"), "p/assets/models/crate.glb");
    frame(300, 400, true);
    frame(660, 450, true);
    frame(660, 450, false);  // released over the view
    frame(660, 450, false);
    EXPECT_EQ(text("drop_path"), "");
    ASSERT_EQ(rt::nd_count(), 1);
    EXPECT_EQ(rt::display(rt::nd_get(0, "kind")), "model");
    EXPECT_EQ(rt::display(rt::nd_get(0, "src")), "assets/models/crate.glb");
    EXPECT_EQ(num("hit_ok"), 1);
    EXPECT_EQ(rt::to_num(rt::nd_get(0, "px")), num("hit_x"));
    EXPECT_EQ(rt::to_num(rt::nd_get(0, "pz")), num("hit_z"));
}

TEST_F(EditorTest, OverlayLabelsFramesAndHint) {
    RecordingRaster raster;
    UseRaster use_raster{raster};
    rt::sc_new(rt::text("Yard"), rt::text("3d"));
    auto first_text = [&] { return raster.of("text").at(0).text; };
    auto outlines = [&] {
        std::vector<std::vector<double>> out;
        for (const RasterCall& c : raster.of("outline")) out.push_back({c.args[0], c.args[1], c.args[2], c.args[3]});
        return out;
    };
    view3d_overlay(0, 0, 1000, 600, false, -1);
    EXPECT_EQ(first_text(), "Yard   SOLID   move");
    EXPECT_TRUE(outlines().empty());
    bool hint = false, counts = false;
    for (const RasterCall& c : raster.of("text")) {
        hint |= c.text == "Empty scene - Scene > Add, Shift+A, or drag an asset here";
        counts |= c.text == "0 nodes   16 u";
    }
    EXPECT_TRUE(hint && counts);

    raster.calls.clear();
    rt::put("view_solid", 0.0);
    put_text("tool", "rotate");
    double cam = add("camera", 0, 0, 0);
    rt::nd_set(cam, "name", rt::text("Eye"));
    view3d_overlay(100, 50, 1000, 600, true, -1);
    EXPECT_EQ(first_text(), "Yard   SCENE CAMERA:    rotate");
    EXPECT_EQ(outlines(), (std::vector<std::vector<double>>{{102, 52, 996, 596}, {120, 80, 960, 540}}));
    for (const RasterCall& c : raster.of("text")) EXPECT_EQ(c.text.find("Empty scene"), std::string::npos);

    raster.calls.clear();
    view3d_overlay(0, 0, 1000, 400, true, cam);
    EXPECT_EQ(first_text(), "Yard   SCENE CAMERA: Eye   rotate");
    EXPECT_EQ(outlines().at(1), (std::vector<double>{180, 20, 640, 360}));

    raster.calls.clear();
    rt::sc_set("kind", rt::text("cutscene"));
    view3d_overlay(0, 0, 1000, 400, true, cam);
    EXPECT_EQ(first_text(), "Yard   CUTSCENE CAMERA   rotate");
    raster.calls.clear();
    view3d_overlay(0, 0, 1000, 400, false, -1);
    EXPECT_EQ(first_text(), "Yard   WIRE   rotate");
}

TEST_F(ViewportFrameTest, ClickSelectionRules) {
    double a = add("box", 0, -1, 0), b = add("box", 3, -1, 0);
    rt::Value ia = rt::nd_id(a), ib = rt::nd_id(b);
    frame(cx(), cy());
    rt::Vec3 pa = screen_of(a);
    auto click = [&](double x, double y) {
        frame(x, y, true);
        frame(x, y, false);
    };
    // A click on one member of a multi-selection keeps it and drags only that member.
    sel_set(ib);
    rt::list_push("sel_ids", ia);
    frame(pa.x, pa.y, true);
    EXPECT_EQ(sel_count(), 2);
    EXPECT_EQ(text("active"), "v3_move");
    frame(pa.x + 60, pa.y, true);
    frame(pa.x + 60, pa.y, false);
    EXPECT_EQ(rt::to_num(rt::nd_get(b, "px")), 3);
    EXPECT_NE(rt::to_num(rt::nd_get(a, "px")), 0);

    // Ctrl+click toggles and starts no drag; with Ctrl a click on the floor keeps the selection.
    frame(cx(), cy());
    pa = screen_of(a);
    double undo = undo_len();
    input.held = {"lctrl"};
    click(pa.x, pa.y);
    EXPECT_FALSE(sel_has(ia));
    EXPECT_EQ(undo_len(), undo);
    click(vx + 5, vy + vh - 5);
    EXPECT_EQ(sel_count(), 1);
    input.held.clear();

    // Another tool only selects.
    put_text("tool", "scale");
    click(pa.x, pa.y);
    EXPECT_EQ(sel_count(), 1);
    EXPECT_TRUE(sel_has(ia));
    EXPECT_EQ(undo_len(), undo);
}

TEST_F(ViewportFrameTest, ChildOfATurnedParentFollowsThePointer) {
    rt::put("snap_on", 0.0);
    double par = add("empty", 0, -1, 0);
    rt::nd_set(par, "ry", rt::num(1.2));
    double child = rt::nd_add(rt::text("box"), rt::text("c"), rt::to_num(rt::nd_id(par)));
    rt::nd_set(child, "px", rt::num(1));
    frame(cx(), cy());
    rt::Vec3 before = rt::nd_world_pos_t(child, 0), p = screen_of(child);
    frame(p.x, p.y, true);
    frame(p.x + 80, p.y + 20, true);
    frame(p.x + 80, p.y + 20, false);
    rt::Vec3 after = rt::nd_world_pos_t(child, 0);
    // The world point under the pointer moved by as much as the node did.
    rt::Ray r0 = rt::cam_ray(p.x, p.y), r1 = rt::cam_ray(p.x + 80, p.y + 20);
    auto h0 = rt::cam_ray_plane_y(r0, before.y), h1 = rt::cam_ray_plane_y(r1, before.y);
    ASSERT_TRUE(h0 && h1);
    EXPECT_NEAR(after.x - before.x, h1->x - h0->x, 1e-6);
    EXPECT_NEAR(after.z - before.z, h1->z - h0->z, 1e-6);
    EXPECT_EQ(after.y, before.y);
}

TEST_F(ViewportFrameTest, SceneCameraPreviewTakesTheFirstVisibleCamera) {
    double c1 = add("camera", 1, -2, 3), c2 = add("camera", 4, -5, 6);
    rt::nd_set(c1, "vis", rt::num(0));
    rt::nd_set(c2, "a", rt::num(0));
    rt::nd_set(c2, "rx", rt::num(0.25));
    rt::put("view_campre", 1.0);
    frame(cx(), cy());
    EXPECT_EQ(text("ed_cam_pose"), "4,-5,6,0,0.25,0.3");  // a distance of 0 looks from 0.3
    double dist = rt::get("ed_dist", 16);
    input.wheel = 1;
    frame(cx(), cy());
    EXPECT_EQ(rt::get("ed_dist", 16), dist);
    rt::nd_set(c2, "vis", rt::num(0));  // none visible: the editor camera
    frame(cx(), cy());
    EXPECT_TRUE(text("ed_cam_pose").ends_with(",0.6,0.42,2")) << text("ed_cam_pose");
}

TEST_F(ViewportFrameTest, CutsceneLayersDrawOverThePreview) {
    rt::sc_new(rt::text("C"), rt::text("cutscene"));
    rt::clip_add(rt::text("camera"), 0, 4, rt::text("cut"), rt::text(""), rt::text(""), rt::text("0,-2,-8,0,0.1,3"), 0,
                 rt::text(""));
    rt::clip_add(rt::text("fx"), 0, 4, rt::text("letterbox"), rt::text(""), rt::text(""), rt::text(""), 0,
                 rt::text(""));
    rt::put("tl_t", 2.0);
    frame(cx(), cy());
    double bar = vh * 0.12;
    int bars = 0;
    for (const RasterCall& c : raster.of("rect"))
        if (c.args[4] == 0 && c.args[2] == vw && std::fabs(c.args[3] - bar) < 1e-9) bars++;
    EXPECT_EQ(bars, 2);
    // The preview switched off: the editor camera, and no layers.
    rt::put("cut_preview", 0.0);
    frame(cx(), cy());
    bars = 0;
    for (const RasterCall& c : raster.of("rect"))
        if (c.args[4] == 0 && c.args[2] == vw && std::fabs(c.args[3] - bar) < 1e-9) bars++;
    EXPECT_EQ(bars, 0);
}
