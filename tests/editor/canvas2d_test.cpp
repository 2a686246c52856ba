// The 2-D canvas: its mapping and resize arithmetic, and scripted frames of view2d
// that pick, move, resize, zoom, pan and take asset drops; a canvas without a usable
// scale draws and does nothing more.
#include <cmath>

#include "editor/canvas2d.h"
#include "editor/panels.h"
#include "editor/selection.h"
#include "editor/views.h"
#include "editor_fixture.h"
#include "rt/core.h"
#include "rt/rt_hud.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"

using namespace runtime;
using namespace host;
using namespace editor;

namespace {

TEST(CanvasMap, FitCentreZoomPanAndNoScale) {
    struct Case {
        double x, y, w, h, cw, ch, zoom, px, py;
        CanvasMap want;
    };
    const Case cases[] = {
        {10, 20, 1328, 768, 1280, 720, 1, 0, 0, {34, 44, 1, true}},      // 24 px margins at s = 1
        {0, 0, 1328, 768, 1280, 720, 2, 5, -7, {-611, -343, 2, true}},   // zoom about the centre, then pan
        {0, 0, 688, 768, 1280, 720, 1, 0, 0, {24, 204, 0.5, true}},      // width-bound
        {0, 0, 48, 400, 1280, 720, 1, 0, 0, {0, 0, 0, false}},           // a view of 48 px
        {0, 0, 400, 30, 1280, 720, 1, 0, 0, {0, 0, 0, false}},
        {0, 0, 800, 600, 0, 720, 1, 0, 0, {0, 0, 0, false}},             // cw 0: an infinite ratio
        {0, 0, 800, 600, 1280, -5, 1, 0, 0, {0, 0, 0, false}},
        {0, 0, 800, 600, NAN, 720, 1, 0, 0, {0, 0, 0, false}},
    };
    for (const Case& c : cases) {
        CanvasMap m = canvas_map(c.x, c.y, c.w, c.h, c.cw, c.ch, c.zoom, c.px, c.py);
        EXPECT_EQ(m.ok, c.want.ok) << c.w << "x" << c.h << " " << c.cw;
        if (!c.want.ok) continue;
        EXPECT_DOUBLE_EQ(m.s, c.want.s);
        EXPECT_DOUBLE_EQ(m.ox, c.want.ox);
        EXPECT_DOUBLE_EQ(m.oy, c.want.oy);
    }
}

TEST(CanvasMap, ResizeByHandle) {
    struct Case {
        const char* handle;
        double dx, dy;
        bool snap;
        CanvasBox want;
    };
    const CanvasBox v{100, 50, 40, 30};
    const Case cases[] = {
        {"br", 10, 5, false, {100, 50, 50, 35}},
        {"tl", 100, 100, false, {136, 76, 4, 4}},  // past the far edge: 4 units, far edge kept
        {"tl", -3, -2, true, {97, 48, 40, 32}},     // size snapped, place from the unrounded size
        {"tc", 50, -10, false, {100, 40, 40, 40}},  // width alone
        {"cr", 10, 99, false, {100, 50, 50, 30}},   // height alone
        {"cl", -20, 0, false, {80, 50, 60, 30}},
        {"bl", 1, 1, true, {101, 50, 40, 32}},
        {"??", 10, 10, false, {110, 60, 30, 20}},   // an unknown code counts as "tl"
    };
    for (const Case& c : cases) {
        CanvasBox b = canvas_resize(v, c.handle, c.dx, c.dy, c.snap);
        EXPECT_EQ(b.px, c.want.px) << c.handle;
        EXPECT_EQ(b.py, c.want.py) << c.handle;
        EXPECT_EQ(b.w, c.want.w) << c.handle;
        EXPECT_EQ(b.h, c.want.h) << c.handle;
    }
    CanvasBox moved = canvas_move({13, -13, 5, 5}, 0.5, -0.4, true);
    EXPECT_EQ(moved.px, 16);
    EXPECT_EQ(moved.py, -16);
}

// The view of the frames below: 1328 x 768 at (10, 20) shows a 1280 x 720 canvas at
// s = 1 with its origin at (34, 44).
constexpr double kX = 10, kY = 20, kW = 1328, kH = 768, kOx = 34, kOy = 44;

class CanvasTest : public EditorTest {
protected:
    RecordingRaster raster;
    UseRaster use_raster{raster};

    CanvasTest() {
        raster.width = 1400;
        raster.height = 820;
        rt::sc_new(rt::text("Menu"), rt::text("2d"));
    }
    double add(const char* kind, double px, double py, double w, double h, const char* anc = "tl") {
        double row = rt::nd_add(rt::text(kind), rt::text(kind), 0);
        rt::nd_set(row, "px", rt::num(px));
        rt::nd_set(row, "py", rt::num(py));
        rt::nd_set(row, "w", rt::num(w));
        rt::nd_set(row, "h", rt::num(h));
        rt::nd_set(row, "anc", rt::text(anc));
        return row;
    }
    void frame(double x, double y, bool left = false, double w = kW, double h = kH) {
        input.x = x;
        input.y = y;
        input.buttons[0] = left;
        raster.calls.clear();
        rt::u_begin();
        view2d(kX, kY, w, h);
        draw_floating();
        rt::u_end();
        input.clock += 0.5;  // no two presses make a double click
    }
    void drag(double x0, double y0, double x1, double y1) {
        frame(x0, y0, true);
        frame(x1, y1, true);
        frame(x1, y1, false);
    }
    double col(double row, const char* c) { return rt::to_num(rt::nd_get(row, c)); }
    rt::HudRect rect(double row) { return rt::hud_rect(row, 0); }
};

}  // namespace

TEST_F(CanvasTest, EmptySceneShowsCanvasHeaderAndHint) {
    frame(-50, -50);
    std::vector<RasterCall> rects = raster.of("rect");
    ASSERT_GE(rects.size(), 3u);
    EXPECT_EQ(rects[1].args, (std::vector<double>{kOx + 4, kOy + 6, 1280, 720, 0, 0.4}));  // the shadow
    EXPECT_EQ(rects[2].args[0], kOx);
    EXPECT_EQ(rects[2].args[4], 0x1B1B1B);
    bool header = false, hint = false;
    for (const RasterCall& t : raster.of("text")) {
        header |= t.text == "Menu   2D CANVAS 1280x720   zoom 1   move";
        hint |= t.text == "Empty menu - Scene > Add 2D Control, or drag an image here";
    }
    EXPECT_TRUE(header);
    EXPECT_TRUE(hint);
}

TEST_F(CanvasTest, PickSelectMoveWithSnappingAndOneCheckpoint) {
    double back = add("panel", 100, 100, 200, 200);
    double front = add("label", 150, 150, 40, 20);
    double hidden = add("button", 400, 100, 50, 50);
    rt::nd_set(hidden, "vis", rt::num(0));
    rt::nd_set(back, "name", rt::text("Back"));

    frame(kOx + 160, kOy + 155, true);  // the label lies over the panel
    frame(kOx + 160, kOy + 155, false);
    EXPECT_EQ(rt::to_num(sel_main()), rt::to_num(rt::nd_id(front)));
    frame(kOx + 420, kOy + 120, true);  // a hidden node is never picked: the click clears
    frame(kOx + 420, kOy + 120, false);
    EXPECT_EQ(sel_count(), 0);

    double undo = rt::list_len("undo");
    frame(kOx + 110, kOy + 110, true);
    frame(kOx + 113, kOy + 124, true);
    frame(kOx + 127, kOy + 131, true);
    frame(kOx + 127, kOy + 131, false);
    EXPECT_EQ(col(back, "px"), 120);  // 117 and 121 rounded to multiples of 8
    EXPECT_EQ(col(back, "py"), 120);
    EXPECT_EQ(rt::list_len("undo"), undo + 1);
    // Ctrl moves freely, and Ctrl+click toggles without a move.
    input.held.insert("lctrl");
    frame(kOx + 160, kOy + 155, true);
    frame(kOx + 170, kOy + 158, true);
    frame(kOx + 170, kOy + 158, false);
    EXPECT_EQ(sel_count(), 2);
    EXPECT_EQ(col(front, "px"), 152);  // snapped by the first click's move, not moved since
    input.held.clear();
    // A node already in the selection keeps it and moves alone.
    drag(kOx + 160, kOy + 155, kOx + 167, kOy + 156);
    EXPECT_EQ(sel_count(), 2);
    EXPECT_EQ(col(front, "px"), 160);
    EXPECT_EQ(col(back, "px"), 120);

    // A right click opens the canvas menu at the pointer and selects nothing.
    input.buttons[1] = true;
    frame(kOx + 700, kOy + 400);
    input.buttons[1] = false;
    EXPECT_EQ(text("ctx_kind"), "canvas");
    EXPECT_EQ(num("ctx_x"), kOx + 700);
    EXPECT_EQ(sel_count(), 2);
    // A double click on a label opens its text prompt; on a panel it only selects.
    rt::put("ctx_open", 0.0);
    frame(kOx + 160, kOy + 155, true);
    frame(kOx + 160, kOy + 155, false);
    input.clock -= 0.7;  // the second press 0.3 s after the first
    frame(kOx + 160, kOy + 155, true);
    EXPECT_EQ(text("modal"), "text");
    EXPECT_EQ(text("text_val"), "Label");
    EXPECT_EQ(text("insp_field"), "txt");
}

TEST_F(CanvasTest, ResizeHandlesUnderEitherAnchor) {
    rt::put("snap_on", 0.0);
    // Anchored top-left: the left handle past the width leaves 4 units, right edge kept.
    double a = add("panel", 100, 100, 60, 40);
    sel_set(rt::nd_id(a));
    frame(-50, -50);
    drag(kOx + 100, kOy + 120, kOx + 200, kOy + 120);
    EXPECT_EQ(col(a, "w"), 4);
    EXPECT_EQ(col(a, "px"), 156);
    EXPECT_EQ(rect(a).x + rect(a).w, 160);
    // Anchored top-right: "cr" 10 to the right widens by 10, the right edge stays.
    double b = add("panel", -20, 300, 100, 50, "tr");
    sel_set(rt::nd_id(b));
    rt::HudRect r0 = rect(b);
    frame(-50, -50);
    double hx = kOx + r0.x + r0.w, hy = kOy + r0.y + r0.h / 2;
    drag(hx, hy, hx + 10, hy);
    EXPECT_EQ(col(b, "w"), 110);
    EXPECT_EQ(rect(b).x + rect(b).w, r0.x + r0.w);
    // A locked node selected elsewhere still resizes by its handles.
    rt::nd_set(b, "lock", rt::num(1));
    frame(-50, -50);
    drag(hx, hy + 25, hx, hy + 45);  // "br"
    EXPECT_EQ(col(b, "h"), 70);
}

TEST_F(CanvasTest, WheelZoomAndMiddlePan) {
    input.wheel = 1;
    frame(300, 300);
    input.wheel = 0;
    EXPECT_NEAR(num("c2_zoom"), 1.12, 1e-12);
    rt::put("c2_zoom", 5.9);
    input.wheel = 3;
    frame(300, 300);
    input.wheel = 0;
    EXPECT_EQ(num("c2_zoom"), 6);
    input.buttons[2] = true;
    frame(300, 300);
    frame(320, 290);
    input.buttons[2] = false;
    frame(330, 290);
    EXPECT_EQ(num("c2_ox"), 20);
    EXPECT_EQ(num("c2_oy"), -10);
}

TEST_F(CanvasTest, NoScaleDrawsBackgroundAndHeaderAndTakesNoInput) {
    double row = add("panel", 100, 100, 200, 200);
    sel_set(rt::nd_id(row));
    struct Case {
        double w, h, cw, ch;
    };
    const Case cases[] = {{48, 300, 1280, 720}, {300, 40, 1280, 720}, {800, 600, 0, 720}, {800, 600, 1280, -1}};
    for (const Case& c : cases) {
        rt::sc_set("cw", rt::num(c.cw));
        rt::sc_set("ch", rt::num(c.ch));
        put_text("drop_path", "assets/images/logo.png");
        input.wheel = 1;
        frame(kX + 10, kY + 10, true, c.w, c.h);
        input.wheel = 0;
        frame(kX + 30, kY + 25, true, c.w, c.h);
        frame(kX + 30, kY + 25, false, c.w, c.h);
        EXPECT_EQ(raster.of("rect").size(), 1u) << c.w << " " << c.cw;  // the background only
        EXPECT_EQ(raster.of("text").size(), 1u);                         // the header
        EXPECT_EQ(text("drop_path"), "assets/images/logo.png");          // still pending
        EXPECT_EQ(num("c2_zoom"), -12345);
        for (const char* k : {"px", "py", "w", "h"}) EXPECT_TRUE(std::isfinite(col(row, k))) << k;
        EXPECT_EQ(col(row, "px"), 100);
        EXPECT_EQ(rt::list_len("undo"), 0);
    }
}

TEST_F(CanvasTest, AssetDraggedFromTheAssetsPanelLandsAtTheDropPoint) {
    // The assets panel starts a drag by naming the asset and where it began.
    put_text("drag_path", "assets/images/logo.png");
    rt::put("drag_x", 1300.0);
    rt::put("drag_y", 700.0);
    frame(1300, 700, true);
    frame(1380, 650, true);  // outside the view: nothing dropped yet
    frame(1380, 650, false);
    EXPECT_EQ(text("drop_path"), "assets/images/logo.png");
    EXPECT_EQ(rt::nd_count(), 0);
    frame(kOx + 200, kOy + 120);  // the pointer enters the canvas
    EXPECT_EQ(text("drop_path"), "");
    ASSERT_EQ(rt::nd_count(), 1);
    EXPECT_EQ(rt::display(rt::nd_get(0, "kind")), "image");
    EXPECT_EQ(col(0, "px"), 200);
    EXPECT_EQ(col(0, "py"), 120);
}

namespace {

// The assets panel beside the canvas, as in the editor's window: the panel is the drag
// source, the drag ghost carries the asset, the canvas takes it.
class CanvasDropTest : public FolderEditorTest {
protected:
    RecordingRaster raster;
    UseRaster use_raster{raster};

    CanvasDropTest() {
        raster.width = 1360;
        raster.height = 820;
        host_write("p/assets/images/logo.png", "x");
        put_text("proj_root", "p");
        rt::sc_new(rt::text("Hud"), rt::text("2d"));
        input.clock = 100;
    }
    void frame(double x, double y, bool down) {
        input.x = x;
        input.y = y;
        input.buttons[0] = down;
        raster.calls.clear();
        rt::u_begin();
        assets_panel(0, 20, 300, 700);
        view2d(320, 20, 1000, 700);
        draw_floating();
        rt::u_end();
        input.clock += 0.016;
    }
};

}  // namespace

TEST_F(CanvasDropTest, AssetDraggedFromThePanelBecomesAnImageNode) {
    frame(-50, -50, false);
    double row_y = -1;
    for (const RasterCall& c : raster.of("text"))
        if (c.text == "logo.png") row_y = c.args[2];
    ASSERT_GE(row_y, 0);
    // The canvas: s = 952 / 1280, origin (344, 102.25); drop on canvas point (400, 300).
    const double s = 952.0 / 1280, x = 344 + 400 * s, y = 102.25 + 300 * s;
    frame(60, row_y + 4, true);
    frame(200, row_y + 40, true);
    frame(x, y, true);
    frame(x, y, false);
    frame(x, y, false);
    EXPECT_EQ(text("drop_path"), "");
    ASSERT_EQ(rt::nd_count(), 1);
    EXPECT_EQ(rt::display(rt::nd_get(0, "kind")), "image");
    EXPECT_EQ(rt::display(rt::nd_get(0, "src")), "assets/images/logo.png");
    EXPECT_NEAR(rt::to_num(rt::nd_get(0, "px")), 400, 1e-9);
    EXPECT_NEAR(rt::to_num(rt::nd_get(0, "py")), 300, 1e-9);
}
