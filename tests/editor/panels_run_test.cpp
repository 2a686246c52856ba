// The side panels in whole editor frames driven by scripted mouse input (the entries
// of --drive), as an unattended run sees them: each gesture leaves one undo entry.
#include <cmath>

#include "editor/app.h"
#include "editor/layout_constants.h"
#include "editor_fixture.h"
#include "rt/raster.h"
#include "rt/rt_scene.h"

using namespace runtime;
using namespace editor;

namespace {

class PanelsRunTest : public FolderEditorTest {
protected:
    EditorRun run;
    double hier_row0 = 0, asset_row0 = 0;

    // Starts the editor driven by the scripted entries; the rows' tops follow from the
    // window's height (the left column split in half).
    void start() {
        run_context().args = {"--drive", "0,-50,-50,0"};
        app_start(run);
        double T = layout::kContentTop, B = rt::raster().surface_h() - layout::kStatusBarH;
        double split = T + std::floor((B - T) * 0.5);
        hier_row0 = T + 36 + 4;
        asset_row0 = split + 74 + 4;
    }
    // A project holding one model, listed first in the assets panel; gives that row's middle.
    double start_with_ship() {
        host_write("p/assets/models/ship.glb", "x");
        start();
        put_text("proj_root", "p");
        rt::put("as_stale", 1.0);
        return asset_row0 + 10;
    }
    // One scripted entry: at frame f the pointer is at (x, y) with the button as given.
    void at(double f, double x, double y, bool down) { drive_at(f, x, y, down); }
    void frames(int n) {
        for (int i = 0; i < n; i++) {
            input.clock += 0.016;
            app_frame(run);
        }
    }
};

}  // namespace

TEST_F(PanelsRunTest, HierarchyDragOntoARowTakesOneCheckpoint) {
    start();
    double r0 = hier_row0 + 11, r2 = hier_row0 + 44 + 11;
    at(3, 100, r0, true);
    at(4, 100, r0 + 12, true);
    at(5, 100, r2, true);
    at(6, 100, r2, false);
    frames(2);
    ASSERT_GE(rt::list_len("hv_id"), 3);
    Value dragged = rt::list_get("hv_id", 0), target = rt::list_get("hv_id", 2);
    ASSERT_EQ(rt::to_num(rt::list_get("hv_depth", 2)), 0);
    double before = rt::list_len("undo");
    frames(8);
    EXPECT_EQ(rt::list_len("undo"), before + 1);
    EXPECT_TRUE(rt::eq(rt::nd_gid(dragged, "par"), target));
    EXPECT_EQ(text("status"), "Moved " + rt::display(rt::nd_gid(dragged, "name")));
}

TEST_F(PanelsRunTest, AssetDoubleClickTakesOneCheckpoint) {
    double y = start_with_ship();
    at(3, 100, y, true);
    at(4, 100, y, false);
    at(5, 100, y, true);
    at(6, 100, y, false);
    frames(2);
    double before = rt::list_len("undo");
    frames(8);
    EXPECT_EQ(rt::list_len("undo"), before + 1);
    EXPECT_EQ(text("status"), "Added ship");
    EXPECT_GE(rt::nd_find_name(rt::text("ship")), 0);
}

TEST_F(PanelsRunTest, AssetDraggedIntoTheViewIsAddedWhereItLands) {
    double y = start_with_ship();
    double vx = (260 + rt::raster().surface_w() - 300) / 2, vy = layout::kContentTop + 120;
    at(3, 100, y, true);
    at(4, 120, y, true);
    at(5, vx, vy, true);
    at(6, vx, vy, false);
    frames(2);
    double before = rt::list_len("undo");
    frames(8);
    EXPECT_EQ(rt::list_len("undo"), before + 1);
    EXPECT_EQ(text("status"), "Added ship");
    double row = rt::nd_find_name(rt::text("ship"));
    ASSERT_GE(row, 0);
    ASSERT_EQ(num("hit_ok"), 1);
    EXPECT_EQ(rt::to_num(rt::nd_get(row, "px")), num("hit_x"));
    EXPECT_EQ(rt::to_num(rt::nd_get(row, "pz")), num("hit_z"));
    EXPECT_EQ(text("drop_path"), "");
}
