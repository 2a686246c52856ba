// Hierarchy rows (depth first, search, collapsed, orphans) and drops (world position
// kept, row moves, refusal of a drop into the dragged subtree).
#include <algorithm>
#include <cmath>
#include <random>
#include <span>

#include "editor/editor_state.h"
#include "editor/hier.h"
#include "editor_fixture.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"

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

// Ids a file may hold that are no number the runtime compares (NaN, infinity, past
// its largest value): every node is still listed under its own name.
TEST_F(HierTest, NodesWithIdsThatAreNoNumberAreListedByName) {
    rt::sc_parse("node|id=nan|kind=box|name=A\nnode|id=inf|kind=box|name=B\nnode|id=1e308|kind=box|name=C\n"
                 "node|id=1|kind=empty|name=Level\nnode|id=2|kind=box|name=Kid|par=1\n");
    EXPECT_EQ(rows(), "A:0 B:0 C:0 Level:0 Kid:1 ");
}

namespace {

// The walk as it was before the panel kept its lists: plain scans of the columns and
// the rows pushed onto the lists one by one. The rows must come out the same.
struct OldWalk {
    std::vector<runtime::Value> id, par, name, kind;
    runtime::Value ids = rt::scene_store::list_at(rt::nk("id")), pars = rt::scene_store::list_at(rt::nk("par")),
                   names = rt::scene_store::list_at(rt::nk("name")), kinds = rt::scene_store::list_at(rt::nk("kind"));

    static const runtime::Value& at(const runtime::Value& list, size_t r) {
        return rt::scene_store::item_or_zero(runtime::list_items(list), r);
    }
    std::vector<size_t> children(const runtime::Value& p) const {
        std::vector<size_t> out;
        std::span<const runtime::Value> col = runtime::list_items(pars);
        for (size_t r = 0; r < col.size(); r++)
            if (rt::eq(col[r], p)) out.push_back(r);
        return out;
    }
    long row_of(const runtime::Value& c) const {
        std::span<const runtime::Value> col = runtime::list_items(ids);
        for (size_t r = 0; r < col.size(); r++)
            if (rt::eq(col[r], c)) return long(r);
        return -1;
    }
    void rows(std::string_view query) const {
        std::vector<uint8_t> on_cycle;
        for (const std::vector<size_t>& cycle : rt::nd_parent_cycles())
            for (size_t r : cycle) {
                if (on_cycle.size() <= r) on_cycle.resize(r + 1, 0);
                on_cycle[r] = 1;
            }
        std::vector<size_t> first = children(rt::num(0));
        for (size_t r = 0; r < on_cycle.size(); r++)
            if (on_cycle[r]) first.push_back(r);
        std::vector<size_t> orphans = rt::nd_orphan_rows();
        first.insert(first.end(), orphans.begin(), orphans.end());
        std::sort(first.begin(), first.end());
        struct Level {
            std::vector<size_t> rows;
            size_t next;
        };
        std::vector<Level> stack{{first, 0}};
        std::vector<long> path{row_of(rt::num(0))};
        std::vector<uint8_t> on_path(runtime::list_items(ids).size(), 0);
        if (path.back() >= 0) on_path[size_t(path.back())] = 1;
        while (!stack.empty()) {
            Level& level = stack.back();
            if (level.next >= level.rows.size()) {
                stack.pop_back();
                if (path.back() >= 0) on_path[size_t(path.back())] = 0;
                path.pop_back();
                continue;
            }
            size_t child_row = level.rows[level.next++];
            if (stack.size() > 1 && child_row < on_cycle.size() && on_cycle[child_row]) continue;
            runtime::Value c = at(ids, child_row);
            long row = row_of(c);
            if (row < 0) row = long(child_row);
            bool match = query.empty() || hier_lower(rt::display(at(names, size_t(row)))).find(query) != std::string::npos ||
                         rt::display(at(kinds, size_t(row))).find(query) != std::string::npos;
            if (match) {
                rt::list_push("old_id", c);
                rt::list_push("old_depth", rt::num(double(stack.size() - 1)));
            }
            bool open = !query.empty() || rt::get("exp:" + rt::display(c), 1) > 0.5;
            if (open && !on_path[size_t(row)]) {
                stack.push_back({children(c), 0});
                path.push_back(row);
                on_path[size_t(row)] = 1;
            }
        }
    }
};

}  // namespace

// Random trees (loops, orphans, shared and odd ids) under random edits: after each
// edit the panel's rows equal the old walk's, whether its lists were rewritten or kept.
TEST_F(HierTest, RowsMatchTheWalkAcrossEdits) {
    std::mt19937 rng(7);
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    const char* queries[] = {"", "b", "box", "n1", "light"};
    for (int scene = 0; scene < 12; scene++) {
        rt::sc_new(rt::text("t"), rt::text("3d"));
        put_text("hier_q", "");
        std::vector<double> ids;
        for (int i = 0; i < 6 + pick(20); i++)
            ids.push_back(add(i % 3 ? "box" : "light", "N" + std::to_string(i), ids.empty() || pick(3) == 0 ? 0 : ids[size_t(pick(int(ids.size())))]));
        for (int step = 0; step < 40; step++) {
            double id = ids[size_t(pick(int(ids.size())))];
            switch (pick(7)) {
            case 0: set(id, "par", pick(4) ? ids[size_t(pick(int(ids.size())))] : double(pick(3)) * 500 - 1); break;
            case 1: rt::put("exp:" + rt::display(rt::num(id)), double(pick(2))); break;
            case 2: put_text("hier_q", queries[pick(5)]); break;
            case 3: rt::nd_set(row(id), "name", rt::text("B" + std::to_string(pick(9)))); break;
            case 4: rt::nd_set(row(id), "id", pick(2) ? rt::num(ids[size_t(pick(int(ids.size())))]) : rt::text("x")); break;
            case 5: ids.push_back(add("box", "New", id)); break;
            default: break;  // the same scene asked again
            }
            hier_visible_rows();
            rt::list_clear("old_id");
            rt::list_clear("old_depth");
            OldWalk().rows(hier_lower(text("hier_q")));
            EXPECT_EQ(list("hv_id"), list("old_id")) << scene << "/" << step;
            EXPECT_EQ(list("hv_depth"), list("old_depth")) << scene << "/" << step;
            for (double v : {ids[size_t(pick(int(ids.size())))], ids.back(), 0.0, -0.0, 1.5, 499.0, std::nan("")})
                EXPECT_EQ(hier_has_children(v), rt::length(rt::nd_children_ids(v)) > 0) << v;
        }
    }
}

// Keys built in place for whole-number ids read what the displayed key reads, and
// every other id falls back to it.
TEST_F(HierTest, IdKeysReadAsTheDisplayedKey) {
    runtime::Value ids[] = {rt::num(7),   rt::num(-3),  rt::num(-0.0),          rt::num(0),
                            rt::num(1e15 - 1), rt::num(-1e15 + 1), rt::num(1e15), rt::num(2.5),
                            rt::num(1e300), rt::num(std::nan("")), rt::text("x9"), rt::num(123456789012)};
    for (std::string_view prefix : {std::string_view("exp:"), std::string_view("tlx:"), std::string_view("")}) {
        for (size_t i = 0; i < std::size(ids); i++) rt::put(std::string(prefix) + rt::display(ids[i]), double(i) + 0.25);
        for (size_t i = 0; i < std::size(ids); i++)
            EXPECT_EQ(get_num_of(prefix, ids[i], -1), rt::get(std::string(prefix) + rt::display(ids[i]), -1))
                << prefix << rt::display(ids[i]);
        EXPECT_EQ(get_num_of(prefix, rt::num(41), -1), -1);
    }
}
