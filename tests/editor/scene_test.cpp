// Scene files, the editor camera, the selection and undo.
#include "editor/camera.h"
#include "editor/scene_files.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "editor_fixture.h"
#include "rt/rt_scene.h"

using namespace runtime;
using namespace editor;

namespace {
// Lists the current scene's node names in row order, so comparing the result checks the order as
// well as the names.
std::vector<std::string> names() {
    std::vector<std::string> out;
    for (double r = 0; r < rt::nd_count(); r++) out.push_back(rt::display(rt::nd_get(r, "name")));
    return out;
}
}  // namespace

TEST_F(EditorTest, NewScenesHaveTheirStarterContent) {
    new_scene("3d");
    EXPECT_EQ(names(), (std::vector<std::string>{"Ground", "Sun", "Camera", "Spawn"}));
    EXPECT_EQ(text("status"), "New 3d scene (unsaved)");
    EXPECT_EQ(num("dirty"), 1);
    new_scene("2d");
    EXPECT_EQ(names(), (std::vector<std::string>{"Panel", "Title", "Play", "Quit"}));
    // A parent is stored as a node id, not a row: the panel is row 0 but has id 1, and the other
    // three rows hang under it.
    for (double r = 1; r < 4; r++) EXPECT_EQ(rt::to_num(rt::nd_get(r, "par")), 1);
    EXPECT_EQ(rt::display(rt::sc_get("name", rt::text(""))), "Menu");
    new_scene("cutscene");
    EXPECT_EQ(names().size(), 3u);
    EXPECT_EQ(rt::clip_count(), 3);
    EXPECT_EQ(rt::to_num(rt::sc_get("len", rt::num(0))), 20);
    // An unknown kind still yields a scene. Its background is packed as red * 65536 + green * 256
    // + blue, so 0x08090B is 8, 9, 11.
    new_scene("odd");
    EXPECT_EQ(rt::display(rt::sc_get("name", rt::text(""))), "Level");
    EXPECT_EQ(names()[0], "Panel");
    EXPECT_EQ(rt::to_num(rt::sc_get("bg", rt::num(0))), 0x08090B);
}

TEST_F(EditorTest, ReadOnlySaveReportsAndKeepsState) {
    new_scene("3d");
    // Moves the editor camera off the scene's stored one, so the 5 read back from camx below can
    // only come from the save attempt.
    rt::put("ed_tx", 5.0);
    EXPECT_FALSE(save_scene("scenes/level.vscene"));
    EXPECT_EQ(text("status"), "Could not write scenes/level.vscene (this runtime is read-only)");
    EXPECT_EQ(num("dirty"), 1);
    // A failed write must not give the scene a path, and the dirty mark stays, since nothing
    // reached the disk.
    EXPECT_EQ(rt::display(rt::sc_get("path", rt::text("?"))), "");
    EXPECT_EQ(rt::to_num(rt::sc_get("camx", rt::num(0))), 5);  // the camera was stored first
    EXPECT_FALSE(open_scene("missing.vscene"));
    EXPECT_EQ(text("status"), "Could not read missing.vscene");
    // The failed open left the scene alone: these are still the four starter nodes of the 3d
    // scene.
    EXPECT_EQ(names().size(), 4u);
}

TEST_F(FolderEditorTest, SaveAndOpenRoundTrip) {
    put_text("proj_root", "g");
    host_write("g/scenes/.keep", "");
    new_scene("3d");
    ASSERT_TRUE(save_scene("g/scenes/level.vscene"));
    EXPECT_EQ(text("status"), "Saved level.vscene");
    // The save also refreshes the project's scene list, whose entries are relative to proj_root:
    // "g/" is gone.
    EXPECT_EQ(list("proj_scenes"), std::vector<std::string>{"scenes/level.vscene"});
    std::string saved = host_read("g/scenes/level.vscene");
    EXPECT_EQ(saved, rt::sc_serialize());
    // Replaces the scene in memory, so the comparison after the open cannot pass on leftovers of
    // the saved one.
    new_scene("2d");
    ASSERT_TRUE(open_scene("g/scenes/level.vscene"));
    EXPECT_EQ(text("status"), "Opened level.vscene");
    EXPECT_EQ(rt::sc_serialize(), saved);
    EXPECT_EQ(num("dirty"), 0);
    EXPECT_EQ(num("ed_ty"), -1);
}

TEST_F(EditorTest, CameraCopies) {
    rt::sc_new(rt::text("S"), rt::text("3d"));
    // A distance under 1 is raised to 1 on its way into the view, so the store that follows writes
    // 1 back over the 0.5.
    rt::sc_set("camzd", rt::num(0.5));
    view_restore_camera();
    EXPECT_EQ(num("ed_dist"), 1);
    view_store_camera();
    EXPECT_EQ(rt::to_num(rt::sc_get("camzd", rt::num(0))), 1);
    // Changed in the view but not stored, so the restore throws the 3 away.
    rt::put("c2_zoom", 3.0);
    view_restore_camera();
    EXPECT_EQ(num("c2_zoom"), 1);
    view_reset_camera();
    view_store_camera();
    const char* fields[] = {"camx", "camy", "camz", "camyaw", "campitch", "camzd"};
    const double want[] = {0, -1, 0, 0.6, 0.42, 16};
    // The fallback of 99 tells a field that was never stored from one stored as 0, which camx and
    // camz are expected to hold.
    for (int i = 0; i < 6; i++) EXPECT_EQ(rt::to_num(rt::sc_get(fields[i], rt::num(99))), want[i]) << fields[i];
}

TEST_F(EditorTest, SelectionRules) {
    auto ids = [] {
        std::vector<double> out;
        // The named value holds the list while the loop walks its items.
        Value ids = sel_ids();
        for (const Value& v : list_items(ids)) out.push_back(rt::to_num(v));
        return out;
    };
    // With nothing selected the main id is 0, which no node uses, and the row is -1.
    EXPECT_EQ(rt::to_num(sel_main()), 0);
    EXPECT_EQ(sel_index(), -1);
    sel_add(rt::num(3));
    sel_add(rt::num(4));
    sel_set(rt::num(5));
    EXPECT_EQ(ids(), std::vector<double>{5});
    // Setting a negative id empties the selection instead of storing it.
    sel_set(rt::num(-2));
    EXPECT_EQ(ids(), std::vector<double>{});
    sel_add(rt::num(4));
    sel_add(rt::num(4));
    // Adding skips both an id already present and 0, so one 4 remains from these three calls.
    sel_add(rt::num(0));
    EXPECT_EQ(ids(), std::vector<double>{4});
    sel_clear();
    sel_add(rt::num(3));
    sel_add(rt::num(4));
    sel_toggle(rt::num(3));
    EXPECT_EQ(ids(), std::vector<double>{4});
    // Toggling an id back in appends it: 3 was first before and now comes after 4.
    sel_toggle(rt::num(3));
    EXPECT_EQ(ids(), (std::vector<double>{4, 3}));
    sel_toggle(rt::num(-1));
    EXPECT_EQ(ids(), (std::vector<double>{4, 3}));
    // Prune against a scene holding ids 1 to 4 less 4: [7, 2, 4, 9] -> [2].
    new_scene("3d");
    rt::nd_del_id(4);
    sel_clear();
    // Adding does not look the id up in the scene, so 7, 9 and the deleted 4 all get in; dropping
    // them is left to the prune.
    for (double id : {7, 2, 4, 9}) sel_add(rt::num(id));
    Value walk = sel_ids();
    sel_prune();
    EXPECT_EQ(ids(), std::vector<double>{2});
    EXPECT_EQ(rt::length(walk), 4);  // the copy is not disturbed
    // The index is the row of the selected node, and id 2 sits in row 1.
    EXPECT_EQ(sel_index(), 1);
}

TEST_F(EditorTest, UndoKeepsSixtyAndRoundTrips) {
    new_scene("3d");
    rt::sc_set("path", rt::text("scenes/a.vscene"));
    std::vector<std::string> states;
    for (int i = 0; i < 61; i++) {
        // Each push stores the scene before its edit: the first holds the untouched scene, the
        // next states[0], the last states[59]. The 61st push drops the oldest, so 60 undos end at
        // states[0], where px is 1, and the untouched scene is out of reach.
        undo_push();
        rt::nd_set(0, "px", rt::num(i + 1));
        states.push_back(rt::sc_serialize());
    }
    EXPECT_EQ(rt::list_len("undo"), 60);
    for (int i = 0; i < 60; i++) EXPECT_EQ(undo_do(), 0);
    EXPECT_EQ(rt::sc_serialize(), states[0]);  // the state after the first edit
    // One undo too many only reports; the 60 redo entries stay as they are.
    undo_do();
    EXPECT_EQ(text("status"), "Nothing to undo");
    EXPECT_EQ(rt::list_len("redo"), 60);
    redo_do();
    EXPECT_EQ(rt::sc_serialize(), states[1]);
    EXPECT_EQ(text("status"), "Redo");
    EXPECT_EQ(rt::display(rt::sc_get("path", rt::text(""))), "scenes/a.vscene");
    // Undo and redo move an entry from one list to the other, here 1 and 59, so the total holds.
    EXPECT_EQ(rt::list_len("undo") + rt::list_len("redo"), 60);
    // A new edit drops what could be redone.
    undo_push();
    EXPECT_EQ(rt::list_len("redo"), 0);
    redo_do();
    EXPECT_EQ(text("status"), "Nothing to redo");
}

TEST_F(EditorTest, UndoOfAnAddedSelectedNode) {
    new_scene("3d");
    sel_set(rt::nd_id(0));
    undo_push();
    double row = rt::nd_add(rt::text("box"), rt::text("Box"), 0);
    Value id = rt::nd_id(row);
    sel_add(id);
    // Cleared by hand so that the 1 below shows the undo itself marks the scene changed.
    put_text("dirty", "0");
    undo_do();
    EXPECT_EQ(rt::nd_find(id), -1);
    // The undone node must leave the selection. Its id is handed out again, as the end of this
    // test shows, so a stale entry would select whichever node is added next.
    EXPECT_EQ(sel_count(), 1);
    EXPECT_EQ(num("dirty"), 1);
    EXPECT_EQ(text("status"), "Undo");
    redo_do();
    EXPECT_GE(rt::nd_find(id), 0);
    // Redo brings the node back under its old id but does not select it again.
    EXPECT_FALSE(sel_has(id));
    // The next node gets the same id again after an undo of its addition.
    undo_do();
    EXPECT_EQ(rt::to_num(rt::nd_id(rt::nd_add(rt::text("box"), rt::text("B"), 0))), rt::to_num(id));
}
