// The scene edits: adding, deleting, duplicating, the clipboard, grouping, framing,
// shooter-stage objects and keys at the playhead, each through its command.
#include <cmath>

#include "editor/commands.h"
#include "editor/panels.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "editor/editor_state.h"
#include "editor_fixture.h"
#include "rt/rt_scene.h"

using namespace editor;

namespace {

// Each test starts from an empty 3-D scene with an empty undo list, so an undo length counts just
// the checkpoints of the commands it runs. Nodes are addressed in two ways: a row is a position in
// the node table, an id names the node itself. Columns are read by row, while parents, keys, clips
// and the selection go by id, and id() turns the first into the second.
class EditTest : public EditorTest {
protected:
    EditTest() { empty_scene("3d"); }
    // The undo list is cleared after the new scene is made, so whatever setting it up recorded
    // does not count. View state outlives the call: ShooterStageObjects still finds its ed_tx of
    // 2.4 in the next scene.
    void empty_scene(const char* kind) {
        rt::sc_new(rt::text("t"), rt::text(kind));
        rt::list_clear("undo");
    }
    double undo_len() { return rt::list_len("undo"); }
    double col(double row, std::string_view c) { return rt::to_num(rt::nd_get(row, c)); }
    std::string str(double row, std::string_view c) { return rt::display(rt::nd_get(row, c)); }
    // Negative when no node has the name; the deletion checks rely on that.
    double row_named(std::string_view name) { return rt::nd_find_name(rt::text(name)); }
    // Adds straight to the scene, not through an editor command, so it takes no undo checkpoint.
    // The parent is an id, not a row, and 0 means top level.
    double add(std::string_view kind, std::string_view name, double par = 0) {
        return rt::nd_add(rt::text(kind), rt::text(name), par);
    }
    double id(double row) { return rt::to_num(rt::nd_id(row)); }
    // Replaces the selection. It takes rows for the caller's ease but stores their ids, in the
    // order given.
    void select(std::initializer_list<double> rows) {
        sel_clear();
        for (double r : rows) sel_add(rt::nd_id(r));
    }
};

}  // namespace

TEST_F(EditTest, AddPlacementSequences) {
    struct Case {
        double snap;
        double x[5], z[5];
    } cases[] = {
        {1, {2, 3, 5, 6, 0}, {0, 0, 0, 0, 2}},
        {0, {1.5, 3, 4.5, 6, 0}, {0, 0, 0, 0, 1.5}},
    };
    for (const Case& c : cases) {
        empty_scene("3d");
        rt::put("snap_on", c.snap);
        for (int i = 0; i < 5; i++) {
            double r = add_node("box", false);
            EXPECT_EQ(col(r, "px"), c.x[i]) << i;
            EXPECT_EQ(col(r, "pz"), c.z[i]) << i;
            // Up is negative y and sy is half the height, so a centre at -sy rests the box on the
            // ground at y = 0.
            EXPECT_EQ(col(r, "py"), -col(r, "sy"));
        }
        // The first box takes the bare label and the fifth carries its number. Each add takes one
        // checkpoint and leaves just the new node selected.
        EXPECT_EQ(str(0, "name"), "Box");
        EXPECT_EQ(str(4, "name"), "Box 5");
        EXPECT_EQ(text("status"), "Added Box 5");
        EXPECT_EQ(undo_len(), 5);
        EXPECT_EQ(sel_count(), 1);
        EXPECT_EQ(rt::to_num(sel_main()), id(4));
    }
}

TEST_F(EditTest, AddKindsHitPointsParentsAndPickers) {
    rt::put("hit_ok", 1.0);
    rt::put("hit_x", 3.2);
    rt::put("hit_y", 0.0);
    rt::put("hit_z", -1.7);
    double cam = add_node("camera", true);
    EXPECT_EQ(col(cam, "px"), 3);
    EXPECT_EQ(col(cam, "pz"), -2);
    EXPECT_EQ(col(cam, "py"), -3);  // the camera keeps its height
    double sp = add_node("spawn", true);
    EXPECT_EQ(col(sp, "py"), 0 - col(sp, "sy"));
    rt::put("hit_ok", 0.0);
    double here = add_node("box", true);  // no ground point: placed as a plain add
    // 1.5 snapped to 2, the first place of the sequence, although a camera and a spawn are already
    // in the scene: they do not advance it for the box.
    EXPECT_EQ(col(here, "px"), 2);

    EXPECT_EQ(col(add_node("light", false), "py"), -4);
    EXPECT_EQ(col(add_node("audio", false), "py"), 0);

    double g = add_node("empty", false);
    EXPECT_EQ(str(g, "name"), "Group");
    // The group just added is still selected, so the sphere becomes its child and sits at the
    // group's own origin instead of the next free place.
    double s = add_node("sphere", false);
    EXPECT_EQ(col(s, "par"), id(g));
    EXPECT_EQ(col(s, "px"), 0);
    EXPECT_EQ(col(s, "pz"), 0);

    EXPECT_EQ(str(add_node("text3d", false), "name"), "Text");
    // A kind that needs a file opens the picker at once. The node exists before a file is chosen,
    // so pending_src keeps its id for the node.set_src action that the picker will run.
    double m = add_node("midi", false);
    EXPECT_EQ(str(m, "name"), "Midi");
    EXPECT_EQ(text("modal"), "picker");
    EXPECT_EQ(text("pick_title"), "MIDI file for Midi");
    EXPECT_EQ(text("pick_exts"), "mid,midi");
    EXPECT_EQ(text("pick_act"), "node.set_src");
    EXPECT_EQ(num("pending_src"), id(m));
    add_node("actor", false);
    EXPECT_EQ(text("pick_title"), "Model file for Actor");
    EXPECT_EQ(kind_label("cylinder"), "Cylinder");
}

// Canvas nodes cascade diagonally: the first panel lands at 70, 70 and the sixth is back at 40,
// 40. Clearing the selection before each add keeps a selected panel from becoming the parent of
// the next node.
TEST_F(EditTest, Add2dPlacement) {
    empty_scene("2d");
    double p = add_node("panel", false);
    EXPECT_EQ(col(p, "px"), 70);
    EXPECT_EQ(col(p, "py"), 70);
    double l = add_node("label", false);  // the panel is selected: the label goes inside
    EXPECT_EQ(col(l, "par"), id(p));
    EXPECT_EQ(col(l, "px"), 20);
    EXPECT_EQ(col(l, "py"), 50);
    for (int i = 0; i < 4; i++) {
        sel_clear();
        add_node("panel", false);
    }
    sel_clear();
    double sixth = add_node("panel", false);
    EXPECT_EQ(col(sixth, "px"), 40);
    EXPECT_EQ(col(sixth, "py"), 40);
}

// Values round to the nearest multiple of grid_step, with halves going away from zero: 1.5 gives 2
// and -2.5 gives -3. For 0.26 at step 0.5 the ratio 0.52 rounds to 1, hence 0.5. A zero or
// negative step returns the value unchanged.
TEST_F(EditTest, SnapTable) {
    struct {
        double step, in, out;
    } cases[] = {{1, 1.5, 2}, {1, -2.5, -3}, {1, 0.49, 0}, {0.5, 0.26, 0.5}, {0, 1.234, 1.234}, {-1, 7.7, 7.7}};
    for (auto c : cases) {
        rt::put("grid_step", c.step);
        EXPECT_EQ(snap_v(c.in), c.out) << c.step << " " << c.in;
    }
}

TEST_F(EditTest, DeleteTakesSubtreesKeysAndClips) {
    double g = add("empty", "G");
    double a = add("box", "A", id(g));
    add("box", "B", id(g));
    double other = add("box", "Other");
    double aid = id(a), oid = id(other);
    for (double t : {0.0, 1.0, 2.0}) rt::key_add(aid, "px", t, t, rt::text("linear"));
    rt::key_add(oid, "px", 0, 1, rt::text("linear"));
    rt::clip_add(rt::text("anim"), 0, 1, rt::text("move"), rt::text(""), rt::text(""), rt::text(""), aid,
                 rt::text("linear"));
    rt::clip_add(rt::text("anim"), 0, 1, rt::text("move"), rt::text(""), rt::text(""), rt::text(""), oid,
                 rt::text("linear"));
    do_action("edit.delete");
    EXPECT_EQ(undo_len(), 0);  // nothing selected: nothing happens
    select({g});
    do_action("edit.delete");
    // The status counts the selected nodes, not the descendants: three nodes went, G with A and B.
    // A's three keys and its clip went too, which leaves the one key and one clip of Other.
    EXPECT_EQ(text("status"), "Deleted 1 node(s)");
    EXPECT_EQ(rt::nd_count(), 1);
    EXPECT_EQ(rt::key_count(), 1);
    EXPECT_EQ(rt::clip_count(), 1);
    EXPECT_EQ(sel_count(), 0);
    EXPECT_EQ(undo_len(), 1);

    double p = add("empty", "P");
    double c = add("box", "C", id(p));
    // The child is selected along with its parent, so it is reached both as a descendant and by
    // itself. Both count in the status, and Other must survive.
    select({p, c});
    do_action("edit.delete");
    EXPECT_EQ(text("status"), "Deleted 2 node(s)");
    EXPECT_EQ(rt::nd_count(), 1);
}

// In 3-D a copy is shifted by grid_step, so 2 becomes 2.5 at step 0.5 and a step of 0 leaves it on
// top of the original. Keys are copied as well.
TEST_F(EditTest, DuplicateOffsetsAndSelection) {
    struct {
        double step, expect;
    } cases[] = {{0.5, 2.5}, {0, 2}};
    for (auto c : cases) {
        empty_scene("3d");
        rt::put("grid_step", c.step);
        double b = add("box", "Crate");
        rt::nd_set(b, "px", rt::num(2));
        rt::key_add(id(b), "px", 1, 2, rt::text("linear"));
        select({b});
        // A marker text: duplicating must leave the status as it was.
        status("kept");
        do_action("edit.dup");
        double copy = row_named("Crate copy");
        ASSERT_GE(copy, 0);
        EXPECT_EQ(col(copy, "px"), c.expect);
        EXPECT_EQ(rt::key_count(), 2);
        EXPECT_EQ(text("status"), "kept");
        EXPECT_EQ(undo_len(), 1);
        // The first copy is now the selection, so the second run duplicates that copy, as its
        // doubled suffix shows.
        do_action("edit.dup");
        EXPECT_GE(row_named("Crate copy copy"), 0);
    }
    empty_scene("2d");
    double l = add("label", "L");
    rt::nd_set(l, "px", rt::num(100));
    rt::nd_set(l, "py", rt::num(40));
    double p = add("panel", "P");
    double child = add("label", "Kid", id(p));
    select({l, child});
    do_action("edit.dup");
    double lc = row_named("L copy"), kc = row_named("Kid copy");
    // Canvas copies move 20 both ways, from 100, 40 to 120, 60.
    EXPECT_EQ(col(lc, "px"), 120);
    EXPECT_EQ(col(lc, "py"), 60);
    EXPECT_EQ(col(kc, "par"), id(p));  // a child's copy stays under the same parent
    EXPECT_EQ(list("sel_ids"), (std::vector<std::string>{rt::display(rt::nd_id(lc)), rt::display(rt::nd_id(kc))}));
}

TEST_F(EditTest, ClipboardRoundTripsTextsAndKeys) {
    // The texts hold the clipboard format's own separators, a newline and a percent sign. The
    // extra field already contains something that looks like an escape, so the percent sign must
    // be escaped itself or %7C would come back as a bar.
    double b = add("box", "Cr|a=te 100%\nline");
    rt::nd_set(b, "px", rt::num(1.23456));
    rt::nd_set(b, "txt", rt::text("a|b=c%d\ne"));
    rt::nd_set(b, "ex", rt::text("k=v;x=%7C"));
    rt::key_add(id(b), "px", 1.5, 4, rt::text("linear"));
    double l = add("label", "Lab");
    rt::nd_set(l, "px", rt::num(100));
    rt::nd_set(l, "py", rt::num(40));
    double g = add("empty", "G");
    add("box", "Child", id(g));

    do_action("edit.paste");
    EXPECT_EQ(undo_len(), 0);  // empty clipboard
    select({b, l});
    do_action("edit.copy");
    EXPECT_EQ(text("status"), "Copied 2 node(s)");
    EXPECT_EQ(undo_len(), 0);
    EXPECT_TRUE(text("clipboard").starts_with("node|id=" + rt::display(rt::nd_id(b)) + "|kind=box|name=Cr%7Ca%3Dte"));

    do_action("edit.paste");
    EXPECT_EQ(text("status"), "Pasted 2 node(s)");
    EXPECT_EQ(undo_len(), 1);
    // Pasted nodes are appended in the order copied, so they are the last two rows.
    double pb = rt::nd_count() - 2, pl = rt::nd_count() - 1;
    EXPECT_NE(id(pb), id(b));
    EXPECT_EQ(str(pb, "name"), "Cr|a=te 100%\nline");
    EXPECT_EQ(str(pb, "txt"), "a|b=c%d\ne");
    EXPECT_EQ(str(pb, "ex"), "k=v;x=%7C");
    // The clipboard writes four decimals: 1.23456 travels as 1.2346, and the paste offset of 1
    // makes it 2.2346. Canvas nodes move by 24 instead.
    EXPECT_DOUBLE_EQ(col(pb, "px"), 2.2346);
    for (std::string_view c : {"sx", "sy", "sz", "col", "vis"}) EXPECT_EQ(col(pb, c), col(b, c)) << c;
    EXPECT_EQ(col(pl, "px"), 124);
    EXPECT_EQ(col(pl, "py"), 64);
    double k = rt::key_at(id(pb), "px", 1.5);
    ASSERT_GE(k, 0);
    EXPECT_EQ(rt::to_num(rt::key_get(k, "v")), 4);
    EXPECT_EQ(rt::display(rt::key_get(k, "e")), "linear");
    EXPECT_EQ(sel_count(), 2);
    do_action("edit.paste");  // offsets come from the copied values, not the last paste
    EXPECT_DOUBLE_EQ(col(rt::nd_count() - 2, "px"), 2.2346);

    // Cut: copied, deleted with descendants, one checkpoint.
    double before = undo_len();
    select({g});
    do_action("edit.cut");
    EXPECT_EQ(text("status"), "Deleted 1 node(s)");
    EXPECT_EQ(undo_len(), before + 1);
    EXPECT_LT(row_named("Child"), 0);
    do_action("edit.paste");  // copying the group alone did not copy its child
    EXPECT_GE(row_named("G"), 0);
    EXPECT_LT(row_named("Child"), 0);

    // A line that is no node record pastes nothing, yet the old selection is still dropped. A node
    // is selected first so that the final count of 0 shows this.
    put_text("clipboard", "scene|name=x\n");
    sel_set(rt::nd_id(0));
    do_action("edit.paste");
    EXPECT_EQ(text("status"), "Pasted 0 node(s)");
    EXPECT_EQ(sel_count(), 0);
}

TEST_F(EditTest, GroupCentreAndReparent) {
    double a = add("box", "A"), b = add("box", "B");
    rt::nd_set(b, "px", rt::num(4));
    rt::nd_set(b, "py", rt::num(2));
    double p = add("empty", "P");
    rt::nd_set(p, "px", rt::num(10));
    double c = add("box", "C", id(p));
    rt::nd_set(c, "px", rt::num(2));
    select({a, b, c});
    sel_add(rt::num(999));  // a stale id still counts in the divisor
    do_action("node.group");
    double g = rt::nd_count() - 1;
    EXPECT_EQ(str(g, "kind"), "empty");
    EXPECT_EQ(str(g, "name"), "Group");
    EXPECT_EQ(col(g, "par"), 0);
    // The centre averages the nodes' own px values, so C counts as 2 without its parent's 10. The
    // members then have the centre subtracted: B goes from 4 to 2.5 and C from 2 to 0.5.
    EXPECT_EQ(col(g, "px"), 1.5);  // (0 + 4 + 2) / 4
    EXPECT_EQ(col(g, "py"), 0.5);
    EXPECT_EQ(col(a, "px"), -1.5);
    EXPECT_EQ(col(b, "px"), 2.5);
    EXPECT_EQ(col(c, "par"), id(g));
    EXPECT_EQ(col(c, "px"), 0.5);
    EXPECT_EQ(list("sel_ids"), std::vector<std::string>{rt::display(rt::nd_id(g))});
    EXPECT_EQ(undo_len(), 1);
    do_action("edit.undo");
    EXPECT_EQ(rt::nd_count(), 4);
    EXPECT_EQ(col(a, "px"), 0);
}

TEST_F(EditTest, FocusAndZoomAll) {
    do_action("view.zoom_all");  // empty scene: the reset values
    EXPECT_EQ(num("ed_ty"), -1);
    EXPECT_EQ(num("ed_dist"), 16);
    EXPECT_EQ(num("c2_zoom"), 1);

    double n = add("box", "N");
    for (auto [c, v] : {std::pair{"sx", 1.0}, {"sy", 1.0}, {"sz", 1.0}}) rt::nd_set(n, c, rt::num(v));
    rt::nd_set(n, "px", rt::num(2));
    rt::nd_set(n, "pz", rt::num(-3));
    // Framing moves the target and the distance but keeps the viewing angle, so an unusual yaw has
    // to survive.
    rt::put("ed_yaw", 1.25);
    do_action("view.focus");
    EXPECT_EQ(num("ed_dist"), 16);  // nothing selected: unchanged
    select({n});
    do_action("view.focus");
    EXPECT_EQ(num("ed_tx"), 2);
    EXPECT_EQ(num("ed_tz"), -3);
    EXPECT_EQ(num("ed_dist"), 8);
    EXPECT_EQ(num("ed_yaw"), 1.25);
    for (auto [size, dist] : {std::pair{50.0, 200.0}, {0.0, 3.0}}) {
        for (const char* c : {"sx", "sy", "sz"}) rt::nd_set(n, c, rt::num(size));
        do_action("view.focus");
        EXPECT_EQ(num("ed_dist"), dist);
    }
    double p = add("empty", "P");
    rt::nd_set(p, "px", rt::num(10));
    // The quarter turn of P swings K's offset off the x axis, so adding 10 and 1 would miss it.
    // The target must be K's world position; K, the first one selected, is framed although N is
    // selected too.
    rt::nd_set(p, "ry", rt::num(M_PI / 2));
    double k = add("box", "K", id(p));
    rt::nd_set(k, "px", rt::num(1));
    select({k, n});
    do_action("view.focus");
    rt::Vec3 w = rt::nd_world_pos(k);
    EXPECT_EQ(num("ed_tx"), w.x);
    EXPECT_EQ(num("ed_tz"), w.z);
    EXPECT_NE(w.x, 11);

    empty_scene("3d");
    double one = add("box", "One");
    for (const char* c : {"sx", "sy", "sz"}) rt::nd_set(one, c, rt::num(1));
    double lab = add("label", "Lab");
    rt::put("c2_zoom", 3.0);
    do_action("view.zoom_all");
    EXPECT_EQ(num("ed_tx"), 0);
    EXPECT_DOUBLE_EQ(num("ed_dist"), 6.6);
    EXPECT_EQ(num("c2_zoom"), 3);  // a 3-D node was framed: the canvas is left alone
    select({lab});
    rt::put("c2_ox", 9.0);
    do_action("view.focus");
    EXPECT_EQ(num("c2_ox"), 0);
    EXPECT_EQ(num("c2_zoom"), 3);

    empty_scene("3d");
    double pl = add("plane", "Pl");
    rt::nd_set(pl, "vis", rt::num(0));  // hidden nodes count
    for (auto [c, v] : {std::pair{"sx", 10.0}, {"sy", 0.0}, {"sz", 10.0}}) rt::nd_set(pl, c, rt::num(v));
    do_action("view.zoom_all");
    EXPECT_DOUBLE_EQ(num("ed_dist"), 11.8);

    empty_scene("2d");
    add("label", "Only");
    // With no 3-D node to frame, both views return to their reset values: the zoom from 3 to 1 and
    // the distance from 11.8 to 16. None of the view commands takes a checkpoint.
    do_action("view.zoom_all");
    EXPECT_EQ(num("c2_zoom"), 1);
    EXPECT_EQ(num("ed_dist"), 16);
    EXPECT_EQ(undo_len(), 0);
}

TEST_F(EditTest, ShooterStageObjects) {
    rt::put("ed_tx", 2.4);
    rt::put("ed_tz", -3.6);
    // Stage objects are snapped to the grid even with snap_on off: the view target 2.4, -3.6 gives
    // 2, -4. Just a grid_step of 0, as for the guards below, leaves 2.4 as it is.
    rt::put("snap_on", 0.0);
    do_action("fps.add:pickup");
    double p = row_named("Pickup smg");
    EXPECT_EQ(col(p, "px"), 2);
    EXPECT_EQ(col(p, "py"), -0.15);
    EXPECT_EQ(col(p, "pz"), -4);
    EXPECT_EQ(str(p, "ex"), "item=smg;amount=30");
    EXPECT_EQ(text("status"),
              "Added pickup - its options are in the Inspector's Extra field (weapon=, look=, patrol=, item=, lock=)");

    empty_scene("3d");
    rt::put("grid_step", 0.0);
    do_action("fps.add:guard");
    do_action("fps.add:guard");
    EXPECT_EQ(rt::nd_count(), 2);
    EXPECT_EQ(col(1, "px"), 2.4);
    EXPECT_EQ(str(1, "ex"), "weapon=2;look=soldier");
    EXPECT_EQ(str(1, "tag"), "guard");
    EXPECT_EQ(col(1, "c"), 0);
    EXPECT_EQ(col(1, "col"), 86 * 65536 + 98 * 256 + 58);
    EXPECT_EQ(rt::to_num(sel_main()), id(1));
    EXPECT_EQ(undo_len(), 2);

    empty_scene("3d");
    rt::put("ed_tx", 0.0);
    rt::put("ed_tz", 0.0);
    do_action("fps.add:door");
    double door = row_named("Door");
    EXPECT_EQ(col(door, "px"), 0);
    EXPECT_EQ(str(door, "tag"), "door");
    EXPECT_EQ(rt::to_num(sel_main()), id(door));
    // A door comes with its walls. sx is half a wall's width, so px - sx and px + sx are its ends,
    // and together the walls reach from -4 to 4 around the target at 0.
    double lo = 0, hi = 0;
    for (double r = 0; r < rt::nd_count(); r++) {
        if (str(r, "name") != "Wall") continue;
        lo = std::min(lo, col(r, "px") - col(r, "sx"));
        hi = std::max(hi, col(r, "px") + col(r, "sx"));
    }
    EXPECT_EQ(lo, -4);
    EXPECT_EQ(hi, 4);
    EXPECT_GE(row_named("Lintel"), 0);

    do_action("fps.add:console");
    EXPECT_EQ(str(rt::nd_find(sel_main()), "name"), "Alarm console");
    EXPECT_GE(row_named("Alarm console screen"), 0);
    do_action("fps.add:exit");
    double ex = rt::nd_find(sel_main());
    EXPECT_EQ(str(ex, "kind"), "trigger");
    EXPECT_EQ(str(ex, "txt"), "exit");
    EXPECT_EQ(col(ex, "a"), 0);
    EXPECT_GE(row_named("Extraction pad"), 0);
}

TEST_F(EditTest, SetPropAutoKeyTolerances) {
    double b = add("box", "B");
    double bid = id(b);
    set_prop(b, "px", rt::num(3));
    EXPECT_EQ(col(b, "px"), 3);
    EXPECT_EQ(num("dirty"), 1);
    EXPECT_EQ(rt::key_count(), 0);

    rt::put("autokey", 1.0);
    // A key close enough to the playhead is updated, not doubled: 1.0004 still hits the key at
    // 1.0, while 1.001 gets its own.
    struct {
        double t, v, keys;
    } steps[] = {{1.0, 1, 1}, {1.0, 2, 1}, {1.0004, 5, 1}, {1.001, 6, 2}};
    for (auto s : steps) {
        rt::put("tl_t", s.t);
        set_prop(b, "px", rt::num(s.v));
        EXPECT_EQ(rt::key_count(), s.keys) << s.t;
    }
    EXPECT_EQ(rt::to_num(rt::key_get(0, "t")), 1.0);  // an updated key keeps its time
    EXPECT_EQ(rt::to_num(rt::key_get(0, "v")), 5);
    EXPECT_EQ(rt::display(rt::key_get(0, "e")), "cubic_in_out");
    rt::put("dirty", 0.0);
    // These columns take no key even with autokey on, but the scene is still marked as changed.
    // set_prop itself never adds a checkpoint here.
    for (const char* c : {"col", "vis", "name"}) set_prop(b, c, rt::num(1));
    EXPECT_EQ(rt::key_count(), 2);
    EXPECT_EQ(num("dirty"), 1);
    set_prop(b, "w", rt::num(7));
    EXPECT_TRUE(rt::key_has(bid, "w"));
    EXPECT_EQ(undo_len(), 0);
}

TEST_F(EditTest, KeyAndDelkeyAtThePlayhead) {
    do_action("tl.key");
    EXPECT_EQ(text("status"), "Select a node to key");
    EXPECT_EQ(undo_len(), 0);
    do_action("tl.delkey");
    EXPECT_EQ(text("status"), "Removed 0 key(s)");

    double b = add("box", "B"), l = add("label", "L"), o = add("box", "O");
    rt::put("tl_t", 1.23456);
    select({b, l});
    sel_add(rt::num(999));
    do_action("tl.key");
    // The stale id 999 counts in the status but gets no key. The box takes nine keys and the label
    // four, which makes 13.
    EXPECT_EQ(text("status"), "Keyed 3 node(s) at 1.23 s");
    EXPECT_EQ(undo_len(), 1);
    EXPECT_EQ(rt::key_count(), 9 + 4);
    EXPECT_FALSE(rt::key_has(id(l), "pz"));
    EXPECT_TRUE(rt::key_has(id(l), "sy"));

    rt::key_add(id(b), "a", 1.24, 1, rt::text("linear"));  // 0.005 s away: removed by delkey
    rt::key_add(id(o), "px", 1.23456, 1, rt::text("linear"));
    rt::put("tl_t", 1.23456 + 0.01);
    do_action("tl.key");  // 0.01 s away is a new key beside the old one
    EXPECT_EQ(rt::key_count(), 13 + 2 + 13);
    rt::put("dirty", 0.0);
    do_action("tl.delkey");
    // Delkey reaches further than the match used for keying. From 1.24456 it takes the 13 new
    // keys, the 13 old ones 0.01 s away and the extra one at 1.24, 27 in all.
    EXPECT_EQ(text("status"), "Removed 27 key(s)");
    EXPECT_EQ(rt::key_count(), 1);  // the other node's key stays
    EXPECT_EQ(num("dirty"), 1);
    EXPECT_EQ(undo_len(), 2);  // "tl.delkey" takes none
}
