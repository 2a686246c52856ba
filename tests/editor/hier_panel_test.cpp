// The hierarchy panel driven frame by frame: toggles, selection, rename on a double
// click, drags with their drop positions, the context menu and the empty states.
#include "editor/hier.h"
#include "editor/panels.h"
#include "editor/selection.h"
#include "editor/text_submit.h"
#include "editor_fixture.h"
#include "rt/core.h"
#include "rt/rt_scene.h"

using namespace host;
using namespace editor;

namespace {

// The panel's rectangle: rows start at 100 + 36 + 4, one every 22 pixels.
constexpr double kX = 0, kY = 100, kW = 260, kH = 400;
constexpr double kRow0 = 140;

class HierPanelTest : public EditorTest {
protected:
    RecordingRaster raster;
    UseRaster use_raster{raster};
    double ids[4] = {};
    double panel_h = kH;

    HierPanelTest() {
        raster.width = 1360;
        raster.height = 820;
        rt::sc_new(rt::text("S"), rt::text("3d"));
        const char* names[] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; i++) ids[i] = add(names[i]);
    }
    double add(std::string_view name, double par = 0) {
        return rt::to_num(rt::nd_id(rt::nd_add(rt::text("box"), rt::text(name), par)));
    }
    double col(double id, std::string_view c) { return rt::to_num(rt::nd_get(rt::nd_find(rt::num(id)), c)); }
    std::string name_of(double id) { return rt::display(rt::nd_get(rt::nd_find(rt::num(id)), "name")); }
    static double row_y(int i, double below = 11) { return kRow0 + 22 * i + below; }

    void frame(double x, double y, bool down, bool ctrl = false) {
        input.x = x;
        input.y = y;
        input.buttons[0] = down;
        if (ctrl) input.held.insert("lctrl");
        else input.held.erase("lctrl");
        raster.calls.clear();
        rt::u_begin();
        hierarchy_panel(kX, kY, kW, panel_h);
        rt::u_end();
        input.clock += 0.016;
    }
    // A click long enough after the last that the two never make a double click.
    void click(double x, double y, bool ctrl = false) {
        input.clock += 1;
        frame(x, y, true, ctrl);
        frame(x, y, false, ctrl);
    }
    // Press on row `from`, move to (x, y) over two frames, release there.
    void drag(int from, double x, double y) {
        frame(100, row_y(from), true);
        frame(100, row_y(from) + 8, true);
        frame(x, y, true);
        frame(x, y, false);
    }
    std::vector<std::string> sel() {
        std::vector<std::string> out;
        for (double i = 0; i < rt::list_len("sel_ids"); i++) out.push_back(name_of(rt::to_num(rt::list_get("sel_ids", i))));
        return out;
    }
    std::string order() {
        std::string out;
        for (double r = 0; r < rt::nd_count(); r++) out += rt::display(rt::nd_get(r, "name"));
        return out;
    }
    bool drew(std::string_view text) {
        for (const RasterCall& c : raster.of("text"))
            if (c.text.starts_with(text)) return true;
        return false;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(HierPanelTest, TogglesTakeThePressWithoutSelectingOrDragging) {
    click(214, row_y(1));  // eye of B
    EXPECT_EQ(col(ids[1], "vis"), 0);
    EXPECT_EQ(rt::list_len("undo"), 1);
    click(232, row_y(1));  // lock of B
    EXPECT_EQ(col(ids[1], "lock"), 1);
    EXPECT_EQ(rt::list_len("undo"), 2);
    EXPECT_EQ(sel(), Names{});
    EXPECT_EQ(rt::get("hdrag_id", 0), 0);

    // The arrow shows only on a node with children and takes no checkpoint; where a
    // childless node's arrow would be, the press selects.
    click(12, row_y(3));
    EXPECT_EQ(sel(), Names{"D"});
    add("Kid", ids[0]);
    click(12, row_y(0));
    EXPECT_EQ(num("exp:" + std::to_string(int(ids[0]))), 0);
    EXPECT_EQ(rt::list_len("undo"), 2);
    EXPECT_EQ(sel(), Names{"D"});
}

TEST_F(HierPanelTest, PressesSelectAndCtrlToggles) {
    click(100, row_y(0));
    click(100, row_y(2), true);
    EXPECT_EQ(sel(), (Names{"A", "C"}));
    // A press on a selected row keeps the selection; Ctrl takes it out and still arms a drag.
    click(100, row_y(2));
    EXPECT_EQ(sel(), (Names{"A", "C"}));
    frame(100, row_y(0), true, true);
    EXPECT_EQ(sel(), Names{"C"});
    EXPECT_EQ(num("hdrag_id"), ids[0]);
    frame(100, row_y(0), false);
    // Below the last row the selection clears; not in the scroll bar's strip.
    click(100, row_y(3));
    click(252, row_y(6));
    EXPECT_EQ(sel(), Names{"D"});
    click(100, row_y(6));
    EXPECT_EQ(sel(), Names{});
}

// The rename prompt renames the first selected node, so a double click on a row that
// is selected but not first must make that row the whole selection.
TEST_F(HierPanelTest, DoubleClickRenamesTheClickedNode) {
    sel_set(rt::num(ids[0]));
    sel_add(rt::num(ids[2]));
    click(100, row_y(2));
    EXPECT_EQ(sel(), (Names{"A", "C"}));
    frame(100, row_y(2), true);
    frame(100, row_y(2), false);
    EXPECT_EQ(text("modal"), "text");
    EXPECT_EQ(text("text_title"), "Rename node");
    EXPECT_EQ(text("text_val"), "C");
    EXPECT_EQ(sel(), Names{"C"});
    text_submit("node_rename", "Zed");
    EXPECT_EQ(name_of(ids[2]), "Zed");
    EXPECT_EQ(name_of(ids[0]), "A");
}

TEST_F(HierPanelTest, DragDropsBeforeChildOrAfterWithOneCheckpoint) {
    struct Case {
        double below;
        const char* order;
        bool child;
    };
    // Over row C (22 px high): 5 px below its top is before, 11 child, 17 after.
    for (Case c : {Case{5, "BACD", false}, Case{11, "BCAD", true}, Case{17, "BCAD", false}}) {
        rt::sc_new(rt::text("S"), rt::text("3d"));
        rt::list_clear("undo");
        const char* names[] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; i++) ids[i] = add(names[i]);
        drag(0, 100, row_y(2, c.below));
        EXPECT_EQ(order(), c.order) << c.below;
        EXPECT_EQ(col(ids[0], "par"), c.child ? ids[2] : 0) << c.below;
        EXPECT_EQ(rt::list_len("undo"), 1) << c.below;
        EXPECT_EQ(text("status"), "Moved A");
        EXPECT_EQ(num("hdrag_id"), 0);
    }
}

TEST_F(HierPanelTest, RefusedAndShortDragsMoveNothing) {
    add("Kid", ids[0]);
    // A (row 0) onto its own child (row 1): no marker, nothing dropped.
    drag(0, 100, row_y(1));
    EXPECT_EQ(col(ids[0], "par"), 0);
    EXPECT_EQ(rt::list_len("undo"), 0);
    // Moved 5 px only: a press, not a drag.
    frame(100, row_y(3), true);
    frame(105, row_y(3) + 5, true);
    frame(105, row_y(3) + 5, false);
    EXPECT_EQ(rt::list_len("undo"), 0);
    EXPECT_EQ(order(), "ABCDKid");
}

TEST_F(HierPanelTest, RightClickOpensTheNodeMenu) {
    sel_set(rt::num(ids[0]));
    input.buttons[1] = true;
    frame(100, row_y(1), false);
    input.buttons[1] = false;
    frame(100, row_y(1), false);
    EXPECT_EQ(sel(), Names{"B"});
    EXPECT_EQ(text("ctx_kind"), "node");
    EXPECT_EQ(text("ctx_arg"), std::to_string(int(ids[1])));
    sel_add(rt::num(ids[2]));
    input.buttons[1] = true;
    frame(100, row_y(2), false);
    input.buttons[1] = false;
    EXPECT_EQ(sel(), (Names{"B", "C"}));
}

TEST_F(HierPanelTest, EmptyStatesAndScrollRange) {
    put_text("hier_q", "zzz");
    frame(-50, -50, false);
    EXPECT_TRUE(drew("(no match)"));
    rt::sc_new(rt::text("S"), rt::text("3d"));
    put_text("hier_q", "");
    frame(-50, -50, false);
    EXPECT_TRUE(drew("Empty scene."));

    // 100 rows in a list area of 300 px: content 2208, offset at most 1908.
    for (int i = 0; i < 100; i++) add("N");
    panel_h = 340;
    input.wheel = -1000;
    frame(100, 200, false);
    EXPECT_EQ(num("hier_scroll"), 1908);
}
