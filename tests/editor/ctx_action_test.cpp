// Context-menu rows: asset and keyframe rows act here, the rest go to the dispatcher.
#include "editor/commands.h"
#include "editor/panels.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "editor/editor_state.h"
#include "editor_fixture.h"
#include "rt/rt_scene.h"

using namespace editor;

namespace {

// Drives ctx_action the way a menu does: row() first stores the kind and argument under ctx_kind
// and ctx_arg, because the call itself receives only the command. The results are read back from
// the scene store, the status text and the undo list. The fixture gives each test an empty 3D
// scene, an empty undo list and the project root /p. Inside a test the state carries over from row
// to row, so the undo counts are running totals.
class CtxTest : public EditorTest {
protected:
    CtxTest() {
        rt::sc_new(rt::text("t"), rt::text("3d"));
        rt::list_clear("undo");
        put_text("proj_root", "/p");
    }
    void row(std::string_view kind, std::string_view arg, std::string_view cmd) {
        put_text("ctx_kind", kind);
        put_text("ctx_arg", arg);
        ctx_action(cmd);
    }
};

}  // namespace

TEST_F(CtxTest, AssetRows) {
    row("asset", "/p/assets/barrel.glb", "asset.add");
    ASSERT_EQ(rt::nd_count(), 1);
    EXPECT_EQ(rt::display(rt::nd_get(0, "kind")), "model");
    EXPECT_EQ(rt::display(rt::nd_get(0, "name")), "barrel");
    // With root /p, /p/assets/barrel.glb is stored relative to the project as assets/barrel.glb.
    EXPECT_EQ(rt::display(rt::nd_get(0, "src")), "assets/barrel.glb");
    EXPECT_EQ(text("status"), "Added barrel");
    EXPECT_EQ(rt::list_len("undo"), 1);

    // The scene is 3D, so an image is refused. The undo count of 1 after these three refusals
    // shows that none of them recorded a step.
    row("asset", "/p/logo.png", "asset.add");
    EXPECT_EQ(text("status"), "Images go into 2D scenes (menus / HUDs). Open or create one first.");
    row("asset", "/p/notes.txt", "asset.add");
    EXPECT_EQ(text("status"), "Nothing to add for .txt");
    // README has no dot, so its extension is empty and the message ends in a bare dot.
    row("asset", "/p/README", "asset.add");
    EXPECT_EQ(text("status"), "Nothing to add for .");
    EXPECT_EQ(rt::list_len("undo"), 1);

    sel_clear();
    row("asset", "/p/scripts/player.vesk", "asset.add");
    EXPECT_EQ(text("status"), "Select a node, then drop the script on it (or double-click to edit)");
    row("asset", "/p/scripts/player.vesk", "asset.attach");  // nothing selected: nothing at all
    EXPECT_EQ(rt::list_len("undo"), 1);
    rt::nd_set(0, "name", rt::text("Hero"));
    // The selection takes node ids, not row indexes, hence nd_id(0).
    sel_set(rt::nd_id(0));
    row("asset", "/p/scripts/player.vesk", "asset.add");
    EXPECT_EQ(text("status"), "Attached script player to Hero");
    row("asset", "/p/scripts/player.vesk", "asset.attach");
    EXPECT_EQ(text("status"), "Attached player");
    EXPECT_EQ(rt::display(rt::nd_get(0, "scr")), "player");

    row("asset", "/p/assets/a.png", "asset.copypath");
    EXPECT_EQ(text("clipboard_text"), "assets/a.png");
    EXPECT_EQ(text("status"), "Path: assets/a.png");

    row("asset", "/p/assets/a.png", "asset.delete");
    // The delete row only opens the dialog; the action and its target wait in the store.
    EXPECT_EQ(text("modal"), "confirm");
    EXPECT_EQ(text("confirm_msg"), "Permanently delete a.png?");
    EXPECT_EQ(text("confirm_act"), "asset.delete_go");
    EXPECT_EQ(text("confirm_target"), "/p/assets/a.png");

    row("asset", "/p/s/main.vesk", "asset.openscript");
    EXPECT_EQ(num("dock_tab"), 2);
    EXPECT_EQ(text("ed_path"), "/p/s/main.vesk");
    EXPECT_EQ(list("ed_lines"), std::vector<std::string>{""});

    rt::sc_new(rt::text("t"), rt::text("2d"));
    row("asset", "/p/logo.png", "asset.add");
    EXPECT_EQ(rt::display(rt::nd_get(0, "kind")), "image");
}

TEST_F(CtxTest, KeyRowsAndHandOn) {
    for (double t : {0.0, 1.0, 2.0, 3.0, 4.0}) rt::key_add(1, "px", t, t, rt::text("linear"));
    row("key", "3", "key.ease:bounce_out");
    EXPECT_EQ(rt::display(rt::key_get(3, "e")), "bounce_out");
    EXPECT_EQ(rt::list_len("undo"), 1);
    // Five keys have indexes 0 to 4, so 5 is the first one past the end.
    for (const char* bad : {"7", "-1", "5"}) {
        row("key", bad, "key.delete");
        row("key", bad, "key.ease:linear");
    }
    EXPECT_EQ(rt::list_len("undo"), 1);
    EXPECT_EQ(rt::key_count(), 5);
    row("key", "abc", "key.delete");  // not a number: key 0
    EXPECT_EQ(rt::key_count(), 4);
    // Key 0 had time 0; once it is gone, the key with time 1 moves into its place.
    EXPECT_EQ(rt::to_num(rt::key_get(0, "t")), 1);
    row("key", "0", "view.focus");  // other rows of a key menu do nothing
    EXPECT_EQ(rt::list_len("undo"), 2);

    row("node", "1", "edit.snap");
    EXPECT_EQ(num("snap_on"), 0);
    row("viewport", "", "node.add:box");
    EXPECT_EQ(text("status"), "Added Box");
}
