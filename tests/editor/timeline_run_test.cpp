// The timeline and the clip-track editor in whole editor frames driven by scripted
// mouse input (the entries of --drive): each drag leaves one undo entry.
#include "editor/app.h"
#include "editor/layout_constants.h"
#include "editor_fixture.h"
#include "rt/raster.h"
#include "rt/rt_scene.h"

using namespace runtime;
using namespace editor;

namespace {

class TimelineRunTest : public EditorTest {
protected:
    EditorRun run;
    double top = 0;  // the dock panel's top: the ruler's

    // The side panels hidden, so the dock starts at x 0 and is 240 high.
    void start(double tab) {
        run_context().args = {"--drive", "0,-50,-50,0"};
        app_start(run);
        rt::put("show_hier", 0.0);
        rt::put("show_assets", 0.0);
        rt::put("dock_tab", tab);
        top = rt::raster().surface_h() - layout::kStatusBarH - 240 + 1;
    }
    static void at(double f, double x, double y, bool down) { drive_at(f, x, y, down); }
    void frames(int n) {
        for (int i = 0; i < n; i++) {
            input.clock += 0.016;
            app_frame(run);
        }
    }
};

}  // namespace

TEST_F(TimelineRunTest, KeyGroupDragThenKeyDragEachTakeOneCheckpoint) {
    start(0);
    double id = rt::to_num(rt::nd_id(rt::nd_add(rt::text("box"), rt::text("A"), 0)));
    rt::key_add(id, "px", 1, 0, rt::text("linear"));
    rt::key_add(id, "py", 1, 0, rt::text("linear"));
    rt::put("tlx:" + rt::display(rt::num(id)), 1.0);
    double layer = top + 39, px_row = top + 61, undo0 = rt::list_len("undo");
    // The layer's keys at 1 s move to 2 s; then the px key alone to 3 s.
    at(3, 250, layer, true);
    at(4, 280, layer, true);
    at(5, 310, layer, true);
    at(6, 310, layer, false);
    at(8, 310, px_row, true);
    at(9, 370, px_row, true);
    at(10, 370, px_row, false);
    frames(14);
    EXPECT_EQ(rt::to_num(rt::key_get(0, "t")), 3);
    EXPECT_EQ(rt::to_num(rt::key_get(1, "t")), 2);
    EXPECT_EQ(rt::list_len("undo"), undo0 + 2);
    EXPECT_EQ(rt::get("tl_t", -1), 3);
}

TEST_F(TimelineRunTest, ClipMoveThenResizeEachTakeOneCheckpoint) {
    start(1);
    auto tx = [](std::string_view s) { return rt::text(s); };
    rt::clip_add(tx("dialog"), 2, 1.5, tx("say"), tx("A"), tx("Hi"), tx(""), 0, tx("linear"));
    double row = top + 26 + 30 + 15, undo0 = rt::list_len("undo");  // the dialog track
    at(3, 240, row, true);  // inside the bar (x 230..320): a move of 1 s
    at(4, 270, row, true);
    at(5, 300, row, true);
    at(6, 300, row, false);
    at(8, 382, row, true);  // 2 px right of the bar's end, now at 380: a resize
    at(9, 412, row, true);
    at(10, 412, row, false);
    frames(14);
    EXPECT_EQ(rt::to_num(rt::clip_get(0, "t")), 3);
    EXPECT_EQ(rt::to_num(rt::clip_get(0, "d")), 2);
    EXPECT_EQ(rt::list_len("undo"), undo0 + 2);
}
