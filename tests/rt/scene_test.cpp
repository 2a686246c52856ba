/*
 * Exercises the scene model, which keeps nodes, keyframes, clips and scene options in parallel
 * lists of the state store, one list per column. Each test gets a fresh store, builds a scene with
 * sc_new and nd_add or from text with sc_parse, and reads it back by row or by id. World
 * transforms, id lookups, key lookups and parent loops are answered from data read earlier, so
 * later tests write to the lists directly, switch prefix or swap in another store and ask again.
 * Several of them compare the answers with a slow walk or scan that reads the store at each step.
 */
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "runtime/rt_table.h"
#include "scene_fixture.h"

namespace {

using namespace rt;

using SceneStore = SceneTest;

// Flattens a list value for comparison. An entry that is not a number goes through to_num, so this
// checks values and not types.
std::vector<double> numbers(const Value& list) {
    std::vector<double> out;
    for (const Value& v : list_items(list)) out.push_back(to_num(v));
    return out;
}
// The names double as labels for the rows, which lets a test read off order, additions and
// deletions from one comparison.
std::vector<std::string> names_in_row_order() {
    std::vector<std::string> out;
    for (double r = 0; r < nd_count(); r++) out.push_back(shown(nd_get(r, "name")));
    return out;
}

TEST_F(SceneStore, PrefixesKeepScenesApart) {
    // The main scene has the empty prefix, so its columns carry plain names; after nd_use("h") the
    // same call gives hn_kind.
    EXPECT_EQ(nk("kind"), "n_kind");
    sc_new(text("Main"), text("3d"));
    nd_add(text("box"), text("B"), 0);
    nd_use("h");
    EXPECT_EQ(nk("kind"), "hn_kind");
    sc_new(text("Hud"), text("2d"));
    // Read by its full key, which shows that sc_new stored the background under the prefix in use.
    // A 2d scene starts with 0x1B1B1B, the 3d one with 0x08090B.
    EXPECT_EQ(n_of(get_value("hsc_bg", Value())), 1776411);
    EXPECT_EQ(nd_count(), 0);
    nd_use("");
    // Back on the empty prefix, the first scene still has its own background and its one node.
    EXPECT_EQ(n_of(sc_get("bg", Value())), 526603);
    EXPECT_EQ(nd_count(), 1);
    sc_new(text("Cut"), text("cutscene"));
    EXPECT_EQ(n_of(sc_get("bg", Value())), 526603);
}

TEST_F(SceneStore, AccessorsAtTheEdges) {
    sc_new(text("S"), text("3d"));
    // With no nodes at all, a read by row gives the number 0 even for a text column.
    EXPECT_EQ(n_of(nd_get(0, "name")), 0);
    EXPECT_TRUE(nd_get(0, "name").is_number());
    EXPECT_EQ(nd_find(num(1)), -1);
    // A read by an unknown id behaves differently from one by row: it follows the column's type
    // and gives an empty text for name, a number for px.
    EXPECT_EQ(shown(nd_gid(num(1), "name")), "");
    EXPECT_TRUE(nd_gid(num(1), "px").is_number());
    nd_add(text("box"), text("Door"), 0);
    nd_add(text("box"), text("Door"), 0);
    // Names may repeat, and the lowest row answers.
    EXPECT_EQ(nd_find_name(text("Door")), 0);
    // Ids match by type as well as value: the text "1" does not find the node with the number 1.
    EXPECT_EQ(nd_find(text("1")), -1);
    EXPECT_EQ(nd_find(num(2)), 1);
    EXPECT_FALSE(nd_is_text("id"));
    EXPECT_TRUE(nd_is_text("anc"));
    // Id 9 belongs to no node, so this write must leave both names alone.
    nd_sid(num(9), "name", text("x"));
    EXPECT_EQ(names_in_row_order(), (std::vector<std::string>{"Door", "Door"}));

    // A failed find's -1, a row past the end or NaN changes no node and no length.
    for (double row : {-1.0, 2.0, 7.5, double(NAN), -0.5}) {
        // With two nodes, row 2 is the first one past the end. The row must be range-checked
        // before it is cut to an integer, because -0.5 would become row 0 and overwrite a real
        // node.
        nd_set(row, "name", text("X"));
        key_set(row, "v", num(9));
        clip_set(row, "kind", text("X"));
        nd_ex_set(row, "k", text("v"));
    }
    EXPECT_EQ(names_in_row_order(), (std::vector<std::string>{"Door", "Door"}));
    // The lengths are compared too, since a write past the end that padded one column would put it
    // out of step with the others.
    EXPECT_EQ(list_len(nk("name")), 2);
    EXPECT_EQ(list_len(nk("ex")), 2);
    EXPECT_EQ(key_count(), 0);
    EXPECT_EQ(clip_count(), 0);
    EXPECT_EQ(list_len("k_v"), 0);
    EXPECT_EQ(list_len("c_kind"), 0);

    sc_set("name", text("Kept"));
    // Clearing removes the nodes and starts ids at 1 again, but keeps scene settings such as the
    // name.
    sc_clear();
    EXPECT_EQ(nd_count(), 0);
    EXPECT_EQ(n_of(sc_get("nextid", Value())), 1);
    EXPECT_EQ(shown(sc_get("name", Value())), "Kept");
}

// A column read once answers every row as the store's own read of it does.
TEST_F(SceneStore, ColumnReadsAnswerAsNdGet) {
    sc_new(text("S"), text("3d"));
    nd_add(text("box"), text("A"), 0);
    nd_add(text("sphere"), text("B"), 0);
    // Created after both nodes exist, because it reads the column once and answers from that
    // reading.
    scene_store::ColumnRead names("name");
    for (double row : {-1.0, -0.0, 0.0, 0.5, 1.0, 1.99, 2.0, -0.5, 1e300, -1e300, double(INFINITY), double(NAN)}) {
        // The & belongs to got alone; want is a copy of its own.
        const Value &got = names.at(row), want = nd_get(row, "name");
        EXPECT_EQ(shown(got), shown(want)) << row;
        // A text "0" and the number 0 display alike, so the type is compared separately.
        EXPECT_EQ(got.is_number(), want.is_number()) << row;
    }
}

TEST_F(SceneStore, NewNodesTakeTheirKindsDefaults) {
    struct Case {
        const char* kind;
        const char* column;
        std::string shown;
    };
    // Kinds are matched with their case: "Light" gets 13488344, the colour an empty node has,
    // while "light" at the end of the test gets 16773836.
    const Case cases[] = {
        {"box", "col", "3910379"},   {"empty", "col", "13488344"}, {"empty", "w", "160"},     {"empty", "anc", "tl"},
        {"torus", "col", "4573296"}, {"torus", "sx", "1"},         {"Light", "col", "13488344"},
        {"knot", "ex", "rainbow=1"}, {"knot", "sz", "0.3"},        {"button", "txt", "Button"},
        {"button", "scr", "goto:"},  {"button", "h", "36"},        {"button", "a", "14"},     {"button", "vis", "1"},
        {"camera", "pz", "-8"},      {"actor", "tag", "player"},   {"actor", "sx", "0.45"},   {"trigger", "sy", "1.5"},
    };
    sc_new(text("S"), text("3d"));
    for (const Case& c : cases) {
        // The parent id is stored without a check: the first node names parent 4 while no such
        // node exists.
        double row = nd_add(text(c.kind), text("N"), 4);
        EXPECT_EQ(shown(nd_get(row, c.column)), c.shown) << c.kind << " " << c.column;
        EXPECT_EQ(n_of(nd_get(row, "par")), 4);
    }
    EXPECT_EQ(n_of(nd_id(0)), 1);
    // The first id is 1 and each node takes the next one, so 18 rows leave nextid at 19.
    EXPECT_EQ(n_of(sc_get("nextid", Value())), std::size(cases) + 1);
    // Defaults over an existing node change only the listed columns.
    nd_set(0, "px", num(3));
    // The light defaults include a py of -4 but no px, so the 3 set just before survives.
    nd_apply_defaults(0, text("light"));
    EXPECT_EQ(shown(nd_get(0, "name")), "N");
    EXPECT_EQ(n_of(nd_get(0, "px")), 3);
    EXPECT_EQ(n_of(nd_get(0, "py")), -4);
    EXPECT_EQ(n_of(nd_get(0, "col")), 16773836);
}

// A (id 1) <- B (id 2) <- C (id 3), D (id 4) top level; keys and clips on each.
void build_tree() {
    // Starting a new scene resets the ids to 1, which the parent numbers below depend on, so this
    // may be called again and again within one test.
    sc_new(text("T"), text("3d"));
    nd_add(text("empty"), text("A"), 0);
    nd_add(text("empty"), text("B"), 1);
    nd_add(text("empty"), text("C"), 2);
    nd_add(text("empty"), text("D"), 0);
    for (double id = 1; id <= 4; id++) {
        // The values carry the id, id at time 0 and ten times id at time 1, so a key that ends up
        // on the wrong node shows at once.
        key_add(id, "px", 0, id, text("linear"));
        key_add(id, "px", 1, id * 10, text("linear"));
        clip_add(text("anim"), id, 1, text("move"), text(""), text(""), text(""), id, text("linear"));
    }
}

TEST_F(SceneStore, TreeDepthAncestryDeleteAndDuplicate) {
    build_tree();
    // Parent 0 stands for the top level.
    EXPECT_EQ(numbers(nd_children_ids(0)), (std::vector<double>{1, 4}));
    EXPECT_EQ(nd_depth(0), 0);
    EXPECT_EQ(nd_depth(2), 2);
    EXPECT_TRUE(nd_is_descendant(3, 1));
    // Every node counts as a descendant of 0, but, as the last check shows, not of itself.
    EXPECT_TRUE(nd_is_descendant(3, 0));
    EXPECT_FALSE(nd_is_descendant(1, 3));
    EXPECT_FALSE(nd_is_descendant(3, 3));

    // The copies of A, B and C get ids 5, 6 and 7, and the id of the copied root is returned.
    EXPECT_EQ(nd_dup_id(1, 0), 5);
    EXPECT_EQ(names_in_row_order(), (std::vector<std::string>{"A", "B", "C", "D", "A copy", "B copy", "C copy"}));
    // Row 5 is "B copy", and its parent is 5, the copy of A: parents inside the copied tree are
    // rewritten to the new ids.
    EXPECT_EQ(n_of(nd_get(5, "par")), 5);
    EXPECT_EQ(numbers(key_list(6, "px")).size(), 2u);
    // Keys are copied as well: id 7 is the copy of C, so its value at time 1 is 3 * 10.
    EXPECT_EQ(n_of(key_eval(7, "px", 1, num(0))), 30);
    EXPECT_EQ(nd_dup_id(42, 0), -1);
    // Under itself or its own descendant: refused, nothing added.
    EXPECT_EQ(nd_dup_id(1, 1), -1);
    EXPECT_EQ(nd_dup_id(1, 3), -1);
    EXPECT_EQ(nd_count(), 7);

    // Takes the whole subtree A, B, C with its keys and clips, and leaves the copies standing.
    nd_del_id(1);
    EXPECT_EQ(names_in_row_order(), (std::vector<std::string>{"D", "A copy", "B copy", "C copy"}));
    EXPECT_FALSE(key_node_has(1));
    EXPECT_FALSE(key_node_has(3));
    EXPECT_TRUE(key_node_has(4));
    // Only the clip of D is left although three copied nodes remain, so duplicating copies keys
    // but not clips.
    EXPECT_EQ(clip_count(), 1);
    EXPECT_EQ(n_of(clip_get(0, "node")), 4);
}

TEST_F(SceneStore, CyclesFromAFileEndInsteadOfLooping) {
    // A self-parented node and a two-node loop, as a scene file can hold them.
    sc_parse("node|id=1|par=1|name=Self\nnode|id=2|par=3|name=X\nnode|id=3|par=2|name=Y\nnode|id=4|name=Z\n");
    // The walk up the parents stops after 64 steps, which is the depth a node in a loop reports.
    EXPECT_EQ(nd_depth(0), 64);
    EXPECT_EQ(nd_dup_id(1, 1), -1);
    EXPECT_EQ(nd_dup_id(1, 0), 5);
    // X and Y are each other's parent. Copying must visit each once and stop on meeting X again,
    // giving ids 6 and 7.
    EXPECT_EQ(nd_dup_id(2, 4), 6);
    EXPECT_EQ(names_in_row_order(),
              (std::vector<std::string>{"Self", "X", "Y", "Z", "Self copy", "X copy", "Y copy"}));
    // Deleting X also takes Y, its child in the loop. The copies stay, because the top copy was
    // attached to node 4 instead.
    nd_del_id(2);
    nd_del_id(1);
    EXPECT_EQ(names_in_row_order(), (std::vector<std::string>{"Z", "Self copy", "X copy", "Y copy"}));
}

TEST_F(SceneStore, ReorderMovesOnlyRealRows) {
    struct Case {
        double from, to;
        std::vector<std::string> order;
    };
    const std::vector<std::string> same{"A", "B", "C", "D"};
    // The target is a position counted before the row is taken out: 0 to 2 puts A ahead of C and
    // gives B, A, C, D. So 0 to 1 changes nothing, 4 means the end, and 5 is refused.
    const Case cases[] = {
        {0, 2, {"B", "A", "C", "D"}}, {1, 0, {"B", "A", "C", "D"}}, {0, 4, {"B", "C", "D", "A"}},
        {3, 1, {"A", "D", "B", "C"}}, {3, 0, {"D", "A", "B", "C"}}, {0, 1, same},
        {2, 2, same},                 {-1, 0, same},                {4, 0, same},
        {0, 5, same},                 {double(NAN), 1, same},       {1, double(NAN), same},
    };
    for (const Case& c : cases) {
        build_tree();
        nd_reorder(c.from, c.to);
        EXPECT_EQ(names_in_row_order(), c.order) << c.from << " -> " << c.to;
        // A move has to shift each column alike; a length other than 4 would mean that one lost or
        // gained an entry.
        for (std::string_view col : {"id", "anc", "ex"}) EXPECT_EQ(list_len(nk(col)), 4);
    }
}

TEST_F(SceneStore, KeyframesMatchOrderAndEvaluate) {
    sc_new(text("K"), text("3d"));
    EXPECT_EQ(key_add(5, "px", 0, 2, text("linear")), 0);
    // Less than 0.0005 from an existing key, so this replaces its value and easing and returns the
    // same index. The stored time stays 0, since the key at 0.0005 below would otherwise be only
    // 0.0001 away and match too.
    EXPECT_EQ(key_add(5, "px", 0.0004, 3, text("step")), 0);
    EXPECT_EQ(key_count(), 1);
    EXPECT_EQ(n_of(key_get(0, "v")), 3);
    EXPECT_EQ(key_add(5, "px", 0.0005, 4, text("linear")), 1);
    // No key for this property gives -1.
    EXPECT_EQ(key_at(5, "py", 0), -1);

    sc_new(text("K"), text("3d"));
    // Pushed straight into the lists, because key_add would merge the two keys at time 0.
    for (double t : {2.0, 0.0, 1.0, 0.0}) {
        double i = key_count();
        list_push("k_node", num(1));
        list_push("k_prop", text("px"));
        list_push("k_t", num(t));
        list_push("k_v", num(i));
        list_push("k_e", text("linear"));
    }
    // The list holds key indexes by time, and keys at the same time stay in the order they were
    // added: times 2, 0, 1, 0 give 1, 3, 2, 0.
    EXPECT_EQ(numbers(key_list(1, "px")), (std::vector<double>{1, 3, 2, 0}));

    struct Eval {
        std::vector<std::pair<double, double>> keys;
        std::vector<std::string> eases;
        const char* prop;
        double t, want;
    };
    // The easing of the key being approached counts: step on the second key holds 0 until time 2,
    // while step on the first has no effect. With two keys at time 1, the first gives the value at
    // 1 and the second starts the next stretch, so 1.5 is halfway from 5 to 10. Angles take the
    // short way: from 3 to -3 is 0.2831853 forwards, and half of it gives 3.14159265, whereas px
    // passes through 0.
    const Eval evals[] = {
        {{{0, 0}, {2, 10}}, {"linear", "linear"}, "px", 1, 5},
        {{{0, 0}, {2, 10}}, {"linear", "linear"}, "px", -1, 0},
        {{{0, 0}, {2, 10}}, {"linear", "linear"}, "px", 3, 10},
        {{{0, 0}, {2, 10}}, {"linear", "step"}, "px", 1.999, 0},
        {{{0, 0}, {2, 10}}, {"step", "linear"}, "px", 1, 5},
        {{{1, 0}, {1, 5}, {2, 10}}, {"linear", "linear", "linear"}, "px", 1, 0},
        {{{1, 0}, {1, 5}, {2, 10}}, {"linear", "linear", "linear"}, "px", 1.5, 7.5},
        {{{1, 0}, {1.000005, 8}}, {"linear", "linear"}, "px", 1.000002, 8},
        {{{0, 3}, {1, -3}}, {"linear", "linear"}, "ry", 0.5, 3.14159265},
        {{{0, 3}, {1, -3}}, {"linear", "linear"}, "px", 0.5, 0},
        // Differences from a file far beyond any turn: reduced, never looping for ages.
        {{{0, 0}, {1, 1e18}}, {"linear", "linear"}, "ry", 1, 1e18},
        {{{0, 0}, {1, 1e10}}, {"linear", "linear"}, "rz", 0.5, (std::fmod(1e10, 6.2831853) - 6.2831853) / 2},
    };
    for (const Eval& e : evals) {
        sc_new(text("K"), text("3d"));
        for (size_t i = 0; i < e.keys.size(); i++) {
            list_push("k_node", num(1));
            list_push("k_prop", text(e.prop));
            list_push("k_t", num(e.keys[i].first));
            list_push("k_v", num(e.keys[i].second));
            list_push("k_e", text(e.eases[i]));
        }
        // The fallback of -7 is not an expected value in any row, so a key that was not found
        // cannot pass for a result.
        EXPECT_NEAR(n_of(key_eval(1, e.prop, e.t, num(-7))), e.want, 1e-9) << e.prop << " at " << e.t;
    }
    sc_new(text("K"), text("3d"));
    EXPECT_EQ(n_of(key_eval(1, "px", 0, num(-7))), -7);
    EXPECT_EQ(key_max_time(), 0);
    key_add(1, "px", 0, 1, text("linear"));
    key_add(1, "py", 0.0004, 1, text("linear"));
    key_add(1, "pz", 0.0009, 1, text("linear"));
    key_add(1, "col", 5, 1, text("linear"));
    // 0.0004 lies within 0.0005 of the time already kept at 0 and is left out; 0.0009 does not and
    // is listed.
    EXPECT_EQ(numbers(key_times_of(1)), (std::vector<double>{0, 0.0009, 5}));
    key_add(2, "py", 0.0004, 1, text("linear"));
    key_add(2, "px", 0, 1, text("linear"));
    EXPECT_EQ(numbers(key_times_of(2)), (std::vector<double>{0.0004}));  // the lower index gives the time
    // The colour is keyed on this node too, but it is not among the listed properties.
    EXPECT_EQ(shown(key_props_of(1)), "[px, py, pz]");
    key_remove_prop(1, "py");
    EXPECT_EQ(shown(key_props_of(1)), "[px, pz]");
    key_remove_node(1);
    // The two keys left belong to node 2.
    EXPECT_EQ(key_count(), 2);
    EXPECT_FALSE(key_node_has(1));
}

TEST_F(SceneStore, WorldTransformsFollowTheYawChain) {
    sc_new(text("W"), text("3d"));
    double g = nd_add(text("empty"), text("G"), 0);
    nd_set(g, "py", num(5));
    nd_set(g, "ry", num(M_PI / 2));
    // Scale and pitch on a parent are set to show that they have no effect: only position and yaw
    // are passed on.
    nd_set(g, "sx", num(2));
    nd_set(g, "rx", num(1));
    double p = nd_add(text("empty"), text("P"), 1);
    nd_set(p, "px", num(10));
    nd_set(p, "ry", num(M_PI / 2));
    double c = nd_add(text("empty"), text("C"), 2);
    nd_set(c, "px", num(1));
    nd_set(c, "py", num(2));
    Vec3 w = nd_world_pos(c);
    // Traced: C at (1, 2, 0) turned a quarter by P becomes (0, 2, -1), and P's position makes it
    // (10, 2, -1). G turns that to (-1, 2, -10) and lifts it by 5, giving (-1, 7, -10).
    EXPECT_NEAR(w.x, -1, 1e-9);
    EXPECT_NEAR(w.y, 7, 1e-9);
    EXPECT_NEAR(w.z, -10, 1e-9);
    EXPECT_NEAR(nd_world_yaw(c), M_PI, 1e-12);
    // The inverse takes the id of the parent, here P, and has to undo the same chain.
    Vec3 local = nd_local_from_world(2, w.x, w.y, w.z);
    EXPECT_NEAR(local.x, 1, 1e-9);
    EXPECT_NEAR(local.y, 2, 1e-9);
    EXPECT_NEAR(local.z, 0, 1e-9);
    // A parent id that names no node leaves the point as it is.
    Vec3 same = nd_local_from_world(99, 1, 2, 3);
    EXPECT_EQ(same.x, 1);
    EXPECT_EQ(same.z, 3);

    // Animated px under a parent at (5, 0, 0).
    sc_new(text("W"), text("3d"));
    nd_add(text("empty"), text("P"), 0);
    nd_set(0, "px", num(5));
    double k = nd_add(text("empty"), text("K"), 1);
    nd_set(k, "px", num(1));
    key_add(2, "px", 0, 0, text("linear"));
    key_add(2, "px", 2, 10, text("linear"));
    // Halfway between the keys px is 5, plus 5 from the parent.
    EXPECT_NEAR(nd_world_pos_t(k, 1).x, 10, 1e-12);
    // A negative time asks for the stored px of 1 and ignores the keys, giving 6; clamping to the
    // first key would have given 5.
    EXPECT_EQ(nd_world_pos_t(k, -3).x, 6);
    EXPECT_EQ(n_of(nd_val(k, "px", -1)), 1);

    // A parent cycle applies exactly 64 ancestors and returns.
    sc_parse("node|id=1|par=2|px=1|ry=3\nnode|id=2|par=1|px=1|ry=3\n");
    // The node's own yaw plus 64 ancestors of 3 each; the sum of whole numbers is exact, so
    // equality is fair.
    EXPECT_EQ(nd_world_yaw(0), 3 * 65);
}

// The walk as a single call does it, reading the store at every step: the cached
// transforms must give these numbers bit for bit.
Vec3 walked_pos(double row, double t) {
    Vec3 p{n_of(nd_val(row, "px", t)), n_of(nd_val(row, "py", t)), n_of(nd_val(row, "pz", t))};
    double parent = n_of(nd_get(row, "par"));
    // Same limit as the model: at most 64 ancestors, and an id that names no row ends the chain
    // early.
    for (int steps = 0; parent > 0 && steps < 64; steps++) {
        double q = nd_find(num(parent));
        if (q < 0) break;
        // Uses the runtime's own sine and cosine, since another library's could differ in the last
        // bit and the comparison is exact.
        double a = n_of(nd_val(q, "ry", t)), c = runtime::rt_cos(a), s = runtime::rt_sin(a);
        double x = c * p.x + s * p.z, z = -s * p.x + c * p.z;
        // The ancestor's turn is applied before its position is added; swapping the two would
        // swing its position around as well.
        p = {x + n_of(nd_val(q, "px", t)), p.y + n_of(nd_val(q, "py", t)), z + n_of(nd_val(q, "pz", t))};
        parent = n_of(nd_get(q, "par"));
    }
    return p;
}
double walked_yaw(double row, double t) {
    double yaw = n_of(nd_val(row, "ry", t));
    double parent = n_of(nd_get(row, "par"));
    for (int steps = 0; parent > 0 && steps < 64; steps++) {
        double q = nd_find(num(parent));
        if (q < 0) break;
        // Added from the node upwards, because floating-point sums depend on their order and must
        // match exactly.
        yaw += n_of(nd_val(q, "ry", t));
        parent = n_of(nd_get(q, "par"));
    }
    return yaw;
}
void expect_walked(double t) {
    for (double r = 0; r < nd_count(); r++) {
        // Compared with EXPECT_EQ on purpose: any tolerance would hide a cached result built by a
        // different sequence of operations.
        Vec3 got = nd_world_pos_t(r, t), want = walked_pos(r, t);
        EXPECT_EQ(got.x, want.x) << r << " at " << t;
        EXPECT_EQ(got.y, want.y) << r << " at " << t;
        EXPECT_EQ(got.z, want.z) << r << " at " << t;
        EXPECT_EQ(nd_world_yaw_t(r, t), walked_yaw(r, t)) << r << " at " << t;
    }
}

TEST_F(SceneStore, WorldTransformsReadOnceGiveTheWalksNumbers) {
    // Chains, a duplicated id, a parent that names no row, a loop and a keyframed
    // ancestor, asked at several times and after edits.
    sc_parse(
        "node|id=1|px=3|ry=0.7\nnode|id=2|par=1|px=1.5|pz=2|ry=-1.1\nnode|id=3|par=2|px=0.25|py=4|ry=2.5\n"
        "node|id=2|par=3|px=9\nnode|id=4|par=77|px=1\nnode|id=5|par=6|px=1|ry=0.3\nnode|id=6|par=5|pz=1|ry=0.2\n"
        "node|id=7|par=3|px=-2|ry=1e-3\n");
    key_add(1, "ry", 0, 0, text("linear"));
    key_add(1, "ry", 2, 3, text("sine_in_out"));
    // Time 0.5 is asked twice with 1.0 in between, so a result kept for one time must not be
    // returned for another.
    for (double t : {-1.0, 0.0, 0.5, 1.0, 0.5, 2.5}) expect_walked(t);
    nd_set(0, "px", num(-4));  // every descendant moves with its ancestor
    expect_walked(1);
    // Row 2 is id 3, and id 7 already hangs below it, which closes the loop.
    nd_set(2, "par", num(7));  // and follows a new parent, here into a second loop
    expect_walked(1);
    // Nodes 5 and 6 are each other's parent, so both rows go and the later rows move up.
    nd_del_id(5);
    expect_walked(-1);
    // Written into the list itself and not through nd_set, so the change has to be noticed at the
    // level of the store.
    list_set(nk("par"), 1, num(0));  // a script's st_lset of a parent
    list_set(nk("id"), 3, num(1));   // and of an id, now a duplicate
    expect_walked(0.5);
    // Another scene in another store is never answered from this one's reading.
    {
        runtime::RunContext other;
        runtime::RunContextScope inner(other);
        sc_parse("node|id=1|px=2\nnode|id=2|par=1|px=1\n");
        // The parent's 2 plus the node's own 1, with nothing carried over from the outer scene,
        // which also has rows 0 and 1.
        EXPECT_EQ(nd_world_pos(1).x, 3);
    }
    expect_walked(0.5);
}

TEST_F(SceneStore, WorldTransformsOfADeepChainReadEachNodeOnce) {
    std::string text;
    const int depth = 20000;
    for (int i = 1; i <= depth; i++)
        text += "node|id=" + std::to_string(i) + "|par=" + std::to_string(i - 1) + "|px=1|ry=0.1\n";
    sc_parse(text);
    // The counter keeps running, so only the difference belongs to the loop below.
    uint64_t before = nd_world_placement_reads();
    double sum = 0;
    // 3 frames of 20000 nodes with two questions each make 120000 calls, for which 20000 reads
    // must be enough.
    for (int frame = 0; frame < 3; frame++)
        for (double r = 0; r < depth; r++) sum += nd_world_pos_t(r, 0).x + nd_world_yaw_t(r, 0);
    // Walking the chain from every node would read 64 ancestors each.
    EXPECT_LE(nd_world_placement_reads() - before, uint64_t(depth));
    // The last node has far more than 64 ancestors, so sharing results along the chain must still
    // respect that limit.
    EXPECT_EQ(nd_world_yaw_t(depth - 1, 0), walked_yaw(depth - 1, 0));
    EXPECT_TRUE(std::isfinite(sum));
}

TEST_F(SceneStore, ParentLoopsAreFoundWithTheirRows) {
    sc_parse(
        "node|id=1\nnode|id=2|par=3\nnode|id=3|par=4\nnode|id=4|par=2\nnode|id=5|par=5\n"
        "node|id=6|par=2\nnode|id=7|par=99\n");
    // Row 5 hangs below a loop without being part of it, and row 6 names an unknown parent;
    // neither may be reported.
    auto cycles = nd_parent_cycles();
    ASSERT_EQ(cycles.size(), 2u);
    EXPECT_EQ(cycles[0], (std::vector<size_t>{1, 2, 3}));  // lowest row first, then up the parents
    EXPECT_EQ(cycles[1], (std::vector<size_t>{4}));
    sc_parse("node|id=1\nnode|id=2|par=1\n");
    EXPECT_TRUE(nd_parent_cycles().empty());
}

TEST_F(SceneStore, ClipsSortAndActivate) {
    sc_new(text("C"), text("cutscene"));
    EXPECT_EQ(clip_active(text("camera"), 0), -1);
    EXPECT_EQ(clip_max_end(), 0);
    auto add_clip = [](const char* track, double t, double d) {
        return clip_add(text(track), t, d, text("k"), text(""), text(""), text(""), 0, text("linear"));
    };
    // Returns the index of the new clip.
    EXPECT_EQ(add_clip("camera", 0, 5), 0);
    EXPECT_EQ(add_clip("camera", 3, 1), 1);
    add_clip("dialog", 2, 1);
    add_clip("dialog", 2, 1);
    add_clip("fx", 1, 0);
    add_clip("fx", -2, 10);
    struct Case {
        const char* track;
        double t;
        double want;
    };
    // At 3.5 both camera clips run and the one that started later wins; at 4 it has ended, since
    // the end is excluded, and clip 0 answers again. Equal starts go to the higher index. A clip
    // of length 0 is active at its exact start only, and the clip starting at -2 is not picked at
    // 0, although 0 falls within its span.
    const Case cases[] = {
        {"camera", 3.5, 1}, {"camera", 4, 0}, {"camera", 5, -1}, {"dialog", 2.5, 3},
        {"fx", 1, 4},       {"fx", 1.001, -1}, {"fx", 0, -1},    {"nope", 1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(clip_active(text(c.track), c.t), c.want) << c.track << " " << c.t;
    EXPECT_EQ(numbers(clip_sorted(text("dialog"))), (std::vector<double>{2, 3}));
    // An empty track name takes in all tracks, ordered by start time, with equal starts in index
    // order.
    EXPECT_EQ(numbers(clip_sorted(text(""))), (std::vector<double>{5, 0, 4, 2, 3, 1}));
    // The clip from -2 with length 10 sets the end at 8, although clip_active does not pick it.
    EXPECT_EQ(clip_max_end(), 8);
    clip_del(0);
    // Deleting moves the later clips down, so index 0 is now the camera clip that starts at 3.
    EXPECT_EQ(n_of(clip_get(0, "t")), 3);
    clip_del(40);
    EXPECT_EQ(clip_count(), 5);
}

TEST_F(SceneStore, OptionStringsReadSetAndRemove) {
    struct Case {
        const char* before;
        const char* key;
        const char* value;  // nullptr: a read
        const char* want;   // after the set, or what the read gives
    };
    // With a repeated key a read takes the first entry, while a set changes each of them and an
    // empty value removes them. Setting also drops empty entries and trims keys. A read decodes
    // percent codes and keeps the spaces around a value, and a bare word reads as an empty text
    // instead of the default.
    const Case cases[] = {
        {"a=1;b=2;a=3", "a", nullptr, "1"},   {"a=1;b=2;a=3", "a", "5", "a=5;b=2;a=5"},
        {"a=1;b=2;a=3", "a", "", "b=2"},      {"flag;x=2", "flag", nullptr, ""},
        {"", "mode", "fps", "mode=fps"},      {"x=1", "mode", "fps", "x=1;mode=fps"},
        {"mode=story", "mode", "fps", "mode=fps"}, {";;x=1;;y=2;", "z", "1", "x=1;y=2;z=1"},
        {"k=50%25", "k", nullptr, "50%"},     {" a = 1 ", "a", nullptr, " 1 "},
        {" a = 1 ;  ;b", "a", "2", "a=2;b"},  {"", "", nullptr, ""},
    };
    sc_new(text("O"), text("3d"));
    double row = nd_add(text("box"), text("B"), 0);
    for (const Case& c : cases) {
        sc_set("ex", text(c.before));
        nd_set(row, "ex", text(c.before));
        // A null value marks a read; an empty text is a real set, the one that removes the key.
        if (c.value) {
            sc_ex_set(c.key, text(c.value));
            nd_ex_set(row, c.key, text(c.value));
            EXPECT_EQ(shown(sc_get("ex", Value())), c.want) << c.before;
            EXPECT_EQ(shown(nd_get(row, "ex")), c.want) << c.before;
        } else {
            EXPECT_EQ(shown(sc_ex(c.key, num(7))), c.want) << c.before;
            EXPECT_EQ(shown(nd_ex(row, c.key, num(7))), c.want) << c.before;
        }
    }
    sc_set("ex", text("flag;x=2"));
    // The default is returned only when the key is missing.
    EXPECT_EQ(n_of(sc_ex("y", num(7))), 7);
    sc_set("ex", text(""));
    sc_ex_set("k", text("a;b"));
    // The semicolon is stored as it is, so the value ends at "a" and "b" has become an entry of
    // its own. The next set keeps it as such.
    EXPECT_EQ(shown(sc_ex("k", num(0))), "a");
    sc_ex_set("n", num(0.5));
    EXPECT_EQ(shown(sc_get("ex", Value())), "k=a;b;n=0.5");
}

}  // namespace

// Lookups read a per-node index of the key lists; any write to those lists, whoever
// makes it, is seen by the next lookup.
TEST_F(SceneStore, KeyLookupsSeeEveryWriteToTheKeyLists) {
    sc_new(text("K"), text("3d"));
    key_add(4, "px", 0, 1, text("linear"));
    key_add(4, "px", 2, 3, text("linear"));
    // Halfway between 1 and 3. The lookup also fills the index that the writes below have to make
    // stale.
    EXPECT_EQ(n_of(key_eval(4, "px", 1, num(-7))), 2);
    list_set("k_v", 1, num(5));  // a script's st_lset
    // The second value is now 5, and halfway from 1 to 5 is 3; an old reading would still give 2.
    EXPECT_EQ(n_of(key_eval(4, "px", 1, num(-7))), 3);
    list_set("k_node", 0, num(-0.0));  // -0 names node 0
    EXPECT_TRUE(key_has(0, "px"));
    EXPECT_FALSE(key_has(4, "py"));
    // Turns the remaining key of node 4 from px into py, so the check that failed a line earlier
    // now has to succeed.
    list_set("k_prop", 1, text("py"));
    EXPECT_TRUE(key_has(4, "py"));
    // NaN equals nothing, itself included, so no key can belong to it.
    EXPECT_FALSE(key_node_has(std::nan("")));
    {
        // Another run's store, then back: each sees its own keys.
        runtime::RunContext other;
        runtime::RunContextScope swap{other};
        EXPECT_FALSE(key_node_has(4));
    }
    EXPECT_TRUE(key_node_has(4));
    // A new scene empties the key lists, and the index has to follow.
    sc_new(text("K"), text("3d"));
    EXPECT_FALSE(key_node_has(4));
}

// The parent loops are found again after every write to the id or par column, a
// switch of scene prefix and in another run's store.
TEST_F(SceneStore, ParentLoopsFollowEveryWriteToIdsAndParents) {
    // Turns the row numbers into doubles so that the results compare with plain lists of numbers.
    auto loops = [] {
        std::vector<std::vector<double>> out;
        for (const std::vector<size_t>& cycle : nd_parent_cycles()) out.emplace_back(cycle.begin(), cycle.end());
        return out;
    };
    using Loops = std::vector<std::vector<double>>;
    sc_parse("node|id=1|par=3\nnode|id=2|par=1\nnode|id=3|par=2\nnode|id=4\n");
    // The rows follow the parents and not their own order: row 0 has parent id 3 in row 2, whose
    // parent id 2 is in row 1.
    EXPECT_EQ(loops(), (Loops{{0, 2, 1}}));
    EXPECT_EQ(loops(), (Loops{{0, 2, 1}}));  // asked again, unchanged
    list_set(nk("par"), 0, num(0));          // a script's st_lset breaks the loop
    EXPECT_EQ(loops(), Loops{});
    list_set(nk("par"), 3, num(4));  // a node its own parent
    EXPECT_EQ(loops(), (Loops{{3}}));
    // Only the id column changes here; the parent still says 4, so watching the parent column
    // alone would miss it.
    list_set(nk("id"), 3, num(9));  // its id changes: the parent names no row
    EXPECT_EQ(loops(), Loops{});
    {
        runtime::RunContext other;
        runtime::RunContextScope inner(other);
        sc_parse("node|id=1|par=2\nnode|id=2|par=1\n");
        EXPECT_EQ(loops(), (Loops{{0, 1}}));
    }
    // The loop in the other store must not be reported for this one.
    EXPECT_EQ(loops(), Loops{});
}

// The key times of a node and the keyed rows read the per-node index; they answer as
// scans of the key lists do, over random lists with -0 and NaN nodes, a text node, keys
// whose prop is not a text, near and equal times.
TEST_F(SceneStore, KeyTimesAndKeyedRowsAnswerAsScans) {
    // A plain model of key_times_of that reads each key in index order and keeps the times sorted.
    auto times_by_scan = [](double node) {
        std::vector<double> times;
        for (double i = 0; i < key_count(); i++) {
            Value n = key_get(i, "node");
            // Plain number equality: -0 matches 0, NaN matches nothing, and the text "2" is not
            // node 2.
            if (!(n.is_number() && n.as_number() == node)) continue;
            double ti = to_num(key_get(i, "t"));
            size_t at = 0;
            bool near = false;
            // Goes just past the last time that could be near, so the loop both finds a neighbour
            // and leaves the place to insert at.
            while (at < times.size() && times[at] <= ti + 0.0005) {
                near = near || std::fabs(times[at] - ti) < 0.0005;
                at++;
            }
            if (!near) times.insert(times.begin() + long(at), ti);
        }
        return times;
    };
    // A fixed seed makes each run use the same lists, so a failing round can be repeated.
    std::mt19937 rng(51);
    // Gives 0 to n - 1. The remainder is used because the standard distributions may give
    // different numbers with another library.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const Value nodes[] = {num(1), num(2), num(3), num(0), num(-0.0), num(std::nan("")), text("2")};
    const Value props[] = {text("px"), text("py"), text("col"), num(4)};
    for (int round = 0; round < 40; round++) {
        sc_new(text("K"), text("3d"));
        for (int i = 0; i < 4; i++) nd_add(text("box"), text("B"), 0);
        for (int k = pick(30); k-- > 0;) {
            // The five lists get one entry each per key; they are parallel, so leaving one out
            // would shift the later keys.
            list_push("k_node", nodes[pick(7)]);
            list_push("k_prop", props[pick(4)]);
            // Times are steps of 0.0003 from 0 to 0.0021: neighbours count as the same time, two
            // steps apart do not, so which key comes first decides what is kept.
            list_push("k_t", num(pick(8) * 0.0003));
            list_push("k_v", num(1));
            list_push("k_e", text("linear"));
        }
        for (double node : {1.0, 2.0, 3.0, 0.0, -0.0, std::nan("")})
            EXPECT_EQ(numbers(key_times_of(node)), times_by_scan(node)) << "round " << round << " node " << node;
        std::vector<double> keyed;
        // Goes by rows, so keys of node 0 or NaN do not appear here, as the four nodes have ids 1
        // to 4.
        for (double r = 0; r < nd_count(); r++)
            if (key_node_has(to_num(nd_id(r)))) keyed.push_back(to_num(nd_id(r)));
        std::vector<double> got;
        for (const Value& id : key_nodes_in_rows()) got.push_back(to_num(id));
        EXPECT_EQ(got, keyed) << "round " << round;
    }
}

// nd_find answers as a scan of the id column would after every kind of write to it:
// adds, a script's st_lset, deletes, -0 for 0, a text id ahead of a number, a prefix
// switch and another run's store.
TEST_F(SceneStore, NodeLookupsSeeEveryWriteToTheIdColumn) {
    sc_new(text("N"), text("3d"));
    for (int i = 0; i < 5; i++) nd_add(text("box"), text("B" + std::to_string(i)), 0);
    // Returns the first matching row by exact comparison, or -1.0; both returns are doubles, as
    // the lambda's single return type requires.
    auto scan = [](const Value& id) {
        for (double r = 0; r < nd_count(); r++)
            if (eq_exact(nd_get(r, "id"), id)) return r;
        return -1.0;
    };
    // Asks for ids present and absent after each change, so that a stale index shows up either as
    // a wrong row or as a row for an id that is gone.
    auto agree = [&](const char* when) {
        for (double id : {-1.0, 0.0, -0.0, 1.0, 2.0, 3.0, 5.0, 7.0, 9.0, std::nan("")})
            EXPECT_EQ(nd_find(num(id)), scan(num(id))) << when << " id " << id;
        EXPECT_EQ(nd_find(text("3")), scan(text("3"))) << when;
    };
    agree("added");
    // Row 2 holds id 3, which row 1 is given as well in the next step.
    double id2 = n_of(nd_id(2));
    list_set(nk("id"), 1, num(id2));  // two rows with one id: the lower row answers
    agree("duplicated");
    EXPECT_EQ(nd_find(num(id2)), 1);
    list_set(nk("id"), 0, num(-0.0));
    agree("-0");
    // Row 0 now holds -0, which must be found when asked for 0.
    EXPECT_EQ(nd_find(num(0)), 0);
    list_set(nk("id"), 0, text("x"));  // not a number ahead of the rest
    agree("text");
    // Shortens the id column alone, so the rows of the remaining ids move down by one.
    list_del(nk("id"), 0);
    agree("deleted");
    nd_use("other_");
    EXPECT_EQ(nd_find(num(id2)), -1);
    nd_use("");
    // The first of the two rows with this id was row 1 and is row 0 after the deletion.
    EXPECT_EQ(nd_find(num(id2)), 0);
    {
        runtime::RunContext other;
        runtime::RunContextScope swap{other};
        EXPECT_EQ(nd_find(num(id2)), -1);
    }
    // Asked once more after the other store, whose empty id column must have left nothing behind.
    agree("back");
}
