// The bars around the views: panel bar, toolbar with its status fade, status line,
// drag ghost and tooltip box, driven frame by frame through the toolkit's input.
#include <algorithm>
#include <cmath>

#include "editor/views.h"
#include "editor_fixture.h"
#include "rt/core.h"
#include "rt/ds.h"
#include "rt/rt_scene.h"

using namespace board;
using namespace runtime;
using namespace host;
using namespace editor;

namespace {

class BarsTest : public EditorTest {
protected:
    RecordingRaster raster;
    UseRaster use_raster{raster};

    BarsTest() {
        raster.width = 1360;
        raster.height = 820;
        rt::sc_new(rt::text("S"), rt::text("3d"));
    }
    // One frame of the bars and the floating layer with the pointer at (x, y).
    void frame(double x, double y, bool down = false) {
        input.x = x;
        input.y = y;
        input.buttons[0] = down;
        raster.calls.clear();
        rt::u_begin();
        view_tabs();
        toolbar();
        status_bar();
        draw_floating();
        rt::u_end();
        input.clock += 0.016;
    }
    void click(double x, double y) {
        frame(x, y, true);
        frame(x, y, false);
    }
    // The first drawn text starting with `prefix`, or an empty call.
    RasterCall text_call(std::string_view prefix) {
        for (const RasterCall& c : raster.of("text"))
            if (c.text.rfind(prefix, 0) == 0) return c;
        return {};
    }
};

// Toolbar row top: the menu bar and panel bar above it, seven pixels down.
constexpr double kBy = 24 + 28 + 7;
constexpr double kPy = 24 + 3;

}  // namespace

TEST_F(BarsTest, StatusFadeKeepsFullColourThenSettlesTowardsGrey) {
    struct Case {
        double at, fade;
    };
    const Case cases[] = {{0, 0}, {4.9, 0}, {5, 0}, {8, 0.5}, {11, 1}, {30, 1}};
    for (const Case& c : cases) {
        state_store().clear();
        rt::sc_new(rt::text("S"), rt::text("3d"));
        rt::put("status", rt::text("Saved"));
        input.clock = 100;
        frame(-50, -50);
        input.clock = 100 + c.at;
        frame(-50, -50);
        RasterCall t = text_call("Saved");
        ASSERT_FALSE(t.text.empty()) << c.at;
        double want = rt::c_mix(0xE6E9EF, 0x434343, 0.8 * c.fade);
        EXPECT_NEAR(t.args[t.args.size() - 1], want, 1.5) << c.at;
    }
    // The same text again does not restart the fade; a new text does.
    rt::put("status", rt::text("Saved"));
    frame(-50, -50);
    EXPECT_NEAR(text_call("Saved").args.back(), rt::c_mix(0xE6E9EF, 0x434343, 0.8), 1.5);
    rt::put("status", rt::text("Done"));
    frame(-50, -50);
    EXPECT_EQ(text_call("Done").args.back(), 0xE6E9EF);
}

TEST_F(BarsTest, ToolbarReadoutToolsAndSwitches) {
    rt::put("tl_t", 0.1);
    frame(-50, -50);
    EXPECT_EQ(text_call("f ").text, "f 3");  // a scene without fps counts 30
    rt::sc_set("fps", rt::num(24));
    rt::put("tl_t", 2.5);
    frame(-50, -50);
    EXPECT_EQ(text_call("f ").text, "f 60");
    EXPECT_EQ(text_call("00:").text, "00:02.50");

    click(398 + 33 * 2 + 5, kBy + 5);  // rotate
    EXPECT_EQ(text("tool"), "rotate");
    click(579 + 5, kBy + 5);  // grid switch, default on
    EXPECT_EQ(num("view_grid"), 0);
    click(645 + 5, kBy + 5);  // auto key, default off
    EXPECT_EQ(num("autokey"), 1);
    click(10 + 5, kBy + 5);
    EXPECT_EQ(num("tl_playing"), 1);

    // Stop fires only for a press and a release both over it.
    rt::put("tl_t", 3.0);
    frame(46 + 5, kBy + 5, true);
    frame(200, kBy + 5, true);
    frame(200, kBy + 5, false);
    EXPECT_EQ(num("tl_t"), 3);
    click(46 + 5, kBy + 5);
    EXPECT_EQ(num("tl_t"), 0);
    EXPECT_EQ(num("tl_playing"), 0);

    // Hovering asks for the tool's tip, which the tooltip box draws at once.
    frame(464 + 5, kBy + 5);
    EXPECT_FALSE(text_call("Rotate (E)").text.empty());
    // A blocked window takes no hover and no click.
    rt::put("blk", 1.0);
    frame(431 + 5, kBy + 5, true);
    rt::put("blk", 1.0);
    frame(431 + 5, kBy + 5, false);
    EXPECT_EQ(text("tool"), "rotate");
    EXPECT_TRUE(text_call("Move (W)").text.empty());
    rt::put("blk", 0.0);

    // "+ Add" opens the viewport menu just below itself, whatever the scene's kind.
    rt::sc_set("kind", rt::text("2d"));
    click(728 + 5, kBy + 5);
    EXPECT_EQ(num("ctx_open"), 1);
    EXPECT_EQ(text("ctx_kind"), "viewport");
    EXPECT_EQ(num("ctx_x"), 728);
    EXPECT_EQ(num("ctx_y"), kBy + 28);
}

TEST_F(BarsTest, PanelTogglesAndDockTabs) {
    // "Hierarchy" is the first toggle, from x = 56.
    click(60, kPy + 5);
    EXPECT_EQ(num("show_hier"), 0);
    click(60, kPy + 5);
    EXPECT_EQ(num("show_hier"), 1);
    // Find the "Dock" toggle and the "Cutscene" tab through the drawn labels.
    frame(-50, -50);
    RasterCall dock = text_call("Dock"), cut = text_call("Cutscene");
    ASSERT_FALSE(cut.text.empty());
    // The first "Dock" text is the toggle label (the group label comes after it).
    click(dock.args[1] + 2, kPy + 5);
    EXPECT_EQ(num("show_dock"), 0);
    click(cut.args[1] + 2, kPy + 5);
    EXPECT_EQ(num("dock_tab"), 1);
    EXPECT_EQ(num("show_dock"), 1);  // a tab shows the hidden dock
    // A release over a toggle after a press elsewhere does nothing.
    frame(5, kPy + 5, true);
    frame(60, kPy + 5, false);
    EXPECT_EQ(num("show_hier"), 1);

    struct Badge {
        const char *kind, *text, *col;
    };
    for (Badge b : {Badge{"2d", "2D MENU / HUD", "asm"}, Badge{"cutscene", "CUTSCENE", "bind"},
                    Badge{"menu", "3D SCENE", "call"}}) {
        rt::sc_set("kind", rt::text(b.kind));
        frame(-50, -50);
        // The badge's tiles start where its width says and wear the kind's colour.
        double x0 = 1360 - rt::ds_word_w(11, b.text) - 12;
        bool found = false;
        for (const RasterCall& c : raster.drawing())
            if (c.args.size() >= 5 && c.args[0] == x0 && c.args[1] == 24 + 8 &&
                std::find(c.args.begin(), c.args.end(), rt::ds_col(b.col)) != c.args.end())
                found = true;
        EXPECT_TRUE(found) << b.kind;
    }
}

TEST_F(BarsTest, StatusLineCountsSelectionAndFrameTime) {
    double a = rt::nd_add(rt::text("light"), rt::text("Lamp"), 0);
    rt::put("frame_ms", 16.5);
    frame(-50, -50);
    EXPECT_EQ(text_call("nodes ").text, "nodes 1   keys 0   clips 0");
    EXPECT_EQ(text_call("veskos").text, "veskos   17 ms/frame   1360x820");
    rt::list_push("sel_ids", rt::nd_id(a));
    frame(-50, -50);
    EXPECT_EQ(text_call("nodes ").text, "nodes 1   keys 0   clips 0   selected: Lamp (light)");
    rt::list_set("sel_ids", 0, rt::num(999));  // an id no node has
    frame(-50, -50);
    EXPECT_EQ(text_call("nodes ").text, "nodes 1   keys 0   clips 0");
}

TEST_F(BarsTest, DragGhostGoesLiveAfterFivePixelsAndDrops) {
    struct Case {
        double dx, dy;
        bool live;
    };
    for (Case c : {Case{5, 5, false}, Case{6, 0, true}, Case{0, -6, true}}) {
        put_text("drop_path", "");
        put_text("drag_path", "models\\crate.obj");
        rt::put("drag_x", 400.0);
        rt::put("drag_y", 400.0);
        rt::put("drag_live", 0.0);
        frame(400, 400, true);
        frame(400 + c.dx, 400 + c.dy, true);
        EXPECT_EQ(text_call("crate.obj").text.empty(), !c.live) << c.dx << "," << c.dy;
        frame(400 + c.dx, 400 + c.dy, false);
        EXPECT_EQ(text("drop_path"), c.live ? "models\\crate.obj" : "") << c.dx << "," << c.dy;
        EXPECT_EQ(text("drag_path"), "");
        EXPECT_EQ(num("drag_live"), 0);
    }
    // A drag that comes back stays live; a path of separators shows an empty ghost.
    put_text("drag_path", "a/b/");
    rt::put("drag_x", 400.0);
    rt::put("drag_y", 400.0);
    frame(420, 400, true);
    frame(400, 400, true);
    EXPECT_FALSE(text_call("b").text.empty());
    frame(400, 400, false);
    EXPECT_EQ(text("drop_path"), "a/b/");
}

TEST_F(BarsTest, TooltipStaysInsideTheWindow) {
    // Near the right edge the box ends 4 px from it; near the bottom it sits above.
    frame(1350, 810 - 22 + 5);  // hovering nothing: no tooltip
    EXPECT_TRUE(raster.of("rrect").empty() || text_call("Grid").text.empty());
    rt::u_begin();
    input.x = 1350;
    input.y = 810;
    rt::u_begin();
    rt::u_tip(rt::text("Grid (G)"));
    raster.calls.clear();
    draw_floating();
    rt::u_end();
    RasterCall box = raster.of("rrect").at(0);
    double w = 8 * 11 * 0.5 + 14;
    EXPECT_EQ(box.args[0], 1360 - w - 4);
    EXPECT_EQ(box.args[1], 810 - 26);
    EXPECT_EQ(box.args[2], w);
}
