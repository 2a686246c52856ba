// Hierarchy rows (depth first, search, collapsed, orphans) and drops (world position
// kept, row moves, refusal of a drop into the dragged subtree).
#include <cmath>

#include "editor/editor_state.h"
#include "editor/hier.h"
#include "editor_fixture.h"
#include "rt/rt_scene.h"

using namespace editor;

namespace {

class HierTest : public EditorTest {
protected:
    HierTest() {
        rt::sc_new(rt::text("t"), rt::text("3d"));
        rt::list_clear("undo");
    }
    double add(std::string_view kind, std::string_view name, double par = 0) {
        return rt::to_num(rt::nd_id(rt::nd_add(rt::text(kind), rt::text(name), par)));
    }
    double row(double id) { return rt::nd_find(rt::num(id)); }
    double col(double id, std::string_view c) { return rt::to_num(rt::nd_get(row(id), c)); }
    void set(double id, std::string_view c, double v) { rt::nd_set(row(id), c, rt::num(v)); }
    std::string rows() {
        hier_visible_rows();
        std::string out;
        for (double i = 0; i < rt::list_len("hv_id"); i++) {
            out += rt::display(rt::nd_get(rt::nd_find(rt::list_get("hv_id", i)), "name"));
            out += ":" + rt::display(rt::list_get("hv_depth", i)) + " ";
        }
        return out;
    }
    std::string names() {
        std::string out;
        for (double r = 0; r < rt::nd_count(); r++) out += rt::display(rt::nd_get(r, "name"));
        return out;
    }
};

}  // namespace

TEST_F(HierTest, CollectRows) {
    EXPECT_EQ(rows(), "");
    double level = add("empty", "Level");
    add("box", "Box", level);
    add("light", "Sun", level);
    double orphan = add("box", "Orphan", 999);
    add("box", "OrphanKid", orphan);
    add("light", "Lamp");
    EXPECT_EQ(rows(), "Level:0 Box:1 Sun:1 Orphan:0 OrphanKid:1 Lamp:0 ");
    rt::put("exp:" + rt::display(rt::num(level)), 0.0);
    EXPECT_EQ(rows(), "Level:0 Orphan:0 OrphanKid:1 Lamp:0 ");
    put_text("hier_q", "SU");
    EXPECT_EQ(rows(), "Sun:1 ");
    put_text("hier_q", "light");
    EXPECT_EQ(rows(), "Sun:1 Lamp:0 ");
}

TEST_F(HierTest, DropKeepsWorldPosition) {
    struct {
        double yaw, x, z;
    } cases[] = {{M_PI / 2, 0, 3}, {0, 3, 0}};
    for (auto c : cases) {
        rt::sc_new(rt::text("t"), rt::text("3d"));
        double a = add("box", "A"), p = add("empty", "P");
        set(a, "px", 4);
        set(p, "px", 1);
        set(p, "ry", c.yaw);
        hier_drop(a, p, "child");
        EXPECT_EQ(col(a, "par"), p);
        EXPECT_NEAR(col(a, "px"), c.x, 1e-12);
        EXPECT_NEAR(col(a, "pz"), c.z, 1e-12);
        rt::Vec3 w = rt::nd_world_pos(row(a));
        EXPECT_NEAR(w.x, 4, 1e-12);
        EXPECT_NEAR(w.z, 0, 1e-12);
        EXPECT_EQ(row(a), row(p) + 1);
        EXPECT_EQ(text("status"), "Moved A");
        // Back out before a root: a root again at its world position.
        hier_drop(a, p, "before");
        EXPECT_EQ(col(a, "par"), 0);
        EXPECT_NEAR(col(a, "px"), 4, 1e-12);
    }
    rt::sc_new(rt::text("t"), rt::text("2d"));
    double panel = add("panel", "P"), label = add("label", "L");
    set(label, "px", 7);
    rt::put("exp:" + rt::display(rt::num(panel)), 0.0);
    hier_drop(label, panel, "child");
    EXPECT_EQ(col(label, "px"), 7);
    EXPECT_EQ(rt::get("exp:" + rt::display(rt::num(panel)), 0), 1);
}

TEST_F(HierTest, RowMoves) {
    struct {
        int drag, target;
        const char* pos;
        const char* expect;
    } cases[] = {{0, 2, "after", "BCA"}, {2, 0, "before", "CAB"}, {0, 2, "before", "BAC"}, {1, 0, "after", "AB C"}};
    for (auto c : cases) {
        rt::sc_new(rt::text("t"), rt::text("3d"));
        rt::list_clear("undo");
        double ids[3] = {add("box", "A"), add("box", "B"), add("box", "C")};
        hier_drop(ids[c.drag], ids[c.target], c.pos);
        std::string want = c.expect;
        std::erase(want, ' ');
        EXPECT_EQ(names(), want) << c.pos;
        EXPECT_EQ(rt::list_len("undo"), 1);
    }
}

TEST_F(HierTest, NodesOnAParentLoopAreListedAtTheTopLevel) {
    // Each loop node is listed once, at depth 0 in row order, with the subtree that
    // hangs off the loop below it; other roots keep their places.
    double a = add("empty", "A"), b = add("empty", "B", a);
    add("box", "Root");
    double kid = add("box", "Kid", b);
    add("box", "Grandkid", kid);
    double self = add("empty", "Self");
    set(a, "par", b);
    set(self, "par", self);
    EXPECT_EQ(rows(), "A:0 B:0 Kid:1 Grandkid:2 Root:0 Self:0 ");
    put_text("hier_q", "kid");
    EXPECT_EQ(rows(), "Kid:1 Grandkid:2 ");
    // A deep chain under the root is walked once, whatever its depth.
    put_text("hier_q", "");
    double at = add("empty", "Deep");
    for (int i = 0; i < 3000; i++) at = add("empty", "D", at);
    hier_visible_rows();
    EXPECT_EQ(rt::list_len("hv_id"), 6 + 3001);
}

TEST_F(HierTest, DropIntoOwnSubtreeIsRefused) {
    // A chain deeper than any fixed walk limit: the drop must still be refused.
    double top = add("empty", "Top"), at = top;
    for (int i = 0; i < 80; i++) at = add("empty", "N", at);
    hier_drop(top, at, "child");
    EXPECT_EQ(col(top, "par"), 0);
    EXPECT_EQ(rt::list_len("undo"), 0);
    hier_drop(top, top, "child");
    EXPECT_EQ(col(top, "par"), 0);
    EXPECT_EQ(rows().size() > 0, true);
    hier_visible_rows();
    EXPECT_EQ(rt::list_len("hv_id"), 81);

    // A parent loop elsewhere ends the walk instead of cycling.
    double x = add("empty", "X"), y = add("empty", "Y", x);
    set(x, "par", y);
    EXPECT_FALSE(hier_inside(x, top));
    double free_node = add("box", "Free");
    hier_drop(free_node, at, "child");
    EXPECT_EQ(col(free_node, "par"), at);
}

// Scene files may hold any ids: a row that shares its parent's id would lead the walk
// back into the same node for ever.
TEST_F(HierTest, SharedIdEndsTheWalk) {
    double a = add("empty", "A"), b = add("box", "B", a);
    set(b, "id", a);
    EXPECT_EQ(rows(), "A:0 A:1 ");
    // A long chain is walked without deep recursion.
    rt::sc_new(rt::text("t"), rt::text("3d"));
    double at = 0;
    for (int i = 0; i < 3000; i++) at = add("empty", "N", at);
    hier_visible_rows();
    EXPECT_EQ(rt::list_len("hv_id"), 3000);
    EXPECT_EQ(rt::to_num(rt::list_get("hv_depth", 2999)), 2999);
}
