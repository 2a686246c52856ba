// The command dispatcher, the unsaved-changes guard, the prompt commit and the
// keyboard table's commands.
#include "editor/commands.h"

#include "editor/scene_files.h"
#include "editor/selection.h"
#include "editor/text_submit.h"
#include "editor/undo.h"
#include "editor_fixture.h"
#include "rt/rt_scene.h"

using namespace runtime;
using namespace editor;

// Every command the menus, context menus, keyboard and dialogs send reaches a handler.
TEST_F(EditorTest, EveryCommandReachesAHandler) {
    // Text after a colon is the command's argument, as in node.color:3. The list is kept by hand,
    // so a command added to the dispatcher is covered here only once its name is added too.
    const char* commands[] = {
        "project.new", "project.new_dir", "project.create", "project.open", "project.open_go", "project.recent:0",
        "project.save", "project.reveal", "project.import_game", "project.import_go", "project.set_icon",
        "scene.new:3d", "scene.new:2d", "scene.new:cutscene", "scene.new_go:3d", "scene.open", "scene.open_go",
        "scene.open_file", "scene.open_path", "scene.save", "scene.save_as", "scene.save_file", "scene.reload",
        "scene.settings", "scene.set_hud", "scene.set_next", "scene.set_music", "scene.set_start",
        "scene.add_to_project", "scene.to_cutscene", "edit.undo", "edit.redo", "edit.delete", "edit.dup",
        "edit.copy", "edit.cut", "edit.paste", "edit.select_all", "edit.deselect", "edit.snap", "node.add:box",
        "node.add_here:light", "node.palette", "node.rename", "node.togglevis", "node.togglelock", "node.color:3",
        "node.group", "node.unparent", "node.up", "node.down", "view.hier", "view.assets", "view.inspector",
        "view.dock", "view.wire", "view.solid", "view.grid", "view.gizmos", "view.cam_preview", "view.reset_cam",
        "view.top", "view.front", "view.side", "view.focus", "view.zoom_all", "tl.play", "tl.stop", "tl.home",
        "tl.end", "tl.loop", "tl.prev", "tl.next", "tl.autokey", "tl.key", "tl.delkey", "tl.clearkeys",
        "play.project", "play.scene", "play.stop", "build.panel", "build.gen", "build.reveal", "build.target:web",
        "build.run", "demo.agent", "demo.agent_go", "demo.agent_rebuild", "demo.breaker", "demo.breaker_go",
        "demo.breaker_rebuild", "demo.story", "demo.story_go", "demo.story_rebuild", "demo.ovz", "demo.ovz_go",
        "demo.ovz_rebuild", "fps.add:guard", "fps.make_stage", "node.set_src", "clip.set_file", "asset.delete_go",
        "asset.import", "asset.import_go", "app.settings", "app.quit", "app.quit_go", "help.about", "help.help",
        "help.shortcuts", "help.scripting", "help.reveal", "unsaved.discard", "unsaved.save",
    };
    for (const char* c : commands) {
        // Each command starts from an empty store and a fresh 3D scene, so a modal, selection or
        // project root left by the one before cannot change its path.
        state_store().clear();
        new_scene("3d");
        status("before");
        // The lookup and the dispatch are checked separately: a name must be listed as known and
        // must also run without falling through to the unknown-action message.
        EXPECT_TRUE(command_known(c)) << c;
        do_action(c);
        // Only the prefix is tested. A handler may refuse, fail or leave the status at "before"
        // and still pass, since what it does is checked in the tests below.
        EXPECT_FALSE(text("status").starts_with("Unknown action: ")) << c;
    }
}

TEST_F(EditorTest, DispatchRule) {
    status("Ready");
    // The empty command and "none" are ignored without a message, which the untouched "Ready"
    // shows.
    do_action("");
    do_action("none");
    EXPECT_EQ(text("status"), "Ready");
    // One letter longer than a real command: names must match whole, not by their beginning.
    do_action("scene.savex");
    EXPECT_EQ(text("status"), "Unknown action: scene.savex");
    do_action("key.delete");  // a context-menu row never meant for the dispatcher
    EXPECT_EQ(text("status"), "Unknown action: key.delete");
}

TEST_F(EditorTest, ToggleAndTimelineCommands) {
    new_scene("3d");
    // Sent twice because the command sets the view rather than flipping it; a flip would undo
    // itself on the second call.
    do_action("view.wire");
    do_action("view.wire");
    EXPECT_EQ(num("view_solid"), 0);
    do_action("view.solid");
    EXPECT_EQ(num("view_solid"), 1);
    do_action("view.cam_preview");
    EXPECT_EQ(num("view_campre"), 1);
    do_action("view.grid");
    EXPECT_EQ(num("view_grid"), 0);
    // The playhead is held at 0 when stepping back from the start.
    do_action("tl.prev");
    EXPECT_EQ(num("tl_t"), 0);
    // One step is a thirtieth of a second, so from 0 the playhead lands on 1/30.
    do_action("tl.next");
    EXPECT_DOUBLE_EQ(num("tl_t"), 1.0 / 30);
    do_action("tl.end");
    EXPECT_EQ(num("tl_t"), 10);
    // Already at the scene's end of 10, a further step must not reach 10 + 1/30.
    do_action("tl.next");
    EXPECT_EQ(num("tl_t"), 10);
    // Put the playhead mid-scene so that the 0 below shows tl.stop rewinding as well as ending
    // playback.
    rt::put("tl_t", 3.0);
    do_action("tl.stop");
    EXPECT_EQ(num("tl_t"), 0);
    EXPECT_EQ(num("tl_playing"), 0);
    do_action("view.top");
    EXPECT_EQ(num("ed_pitch"), 1.5);
    do_action("build.panel");
    EXPECT_EQ(num("dock_tab"), 3);
}

TEST_F(EditorTest, NodeCommandsNeedASelection) {
    new_scene("3d");
    // With nothing selected these commands must not record an undo step. The undo list is not
    // reset between rounds, so one stray entry also fails each later round.
    for (const char* c : {"node.rename", "node.togglevis", "node.togglelock", "node.up", "node.down", "node.color:3",
                          "node.unparent", "tl.clearkeys"}) {
        do_action(c);
        EXPECT_EQ(rt::list_len("undo"), 0) << c;
    }
    // The selection holds a node id, not a row, so it stays on the same node when node.down
    // changes the order.
    sel_set(rt::nd_id(0));
    // The first row has nowhere to go up to, and a move that changes nothing leaves no undo step.
    do_action("node.up");
    EXPECT_EQ(rt::list_len("undo"), 0);
    // The selected node goes from row 0 to row 1, which is why the checks that follow read row 1.
    do_action("node.down");
    EXPECT_EQ(rt::display(rt::nd_get(1, "name")), "Ground");
    do_action("node.color:7");
    EXPECT_EQ(rt::to_num(rt::nd_get(1, "col")), 0xF2F2F2);
    // The context menu offers colours 0 to 8. An index beyond them still gives the node a colour
    // and counts as an edit.
    do_action("node.color:12");
    EXPECT_EQ(rt::to_num(rt::nd_get(1, "col")), 0x8A8F99);
    do_action("node.togglevis");
    EXPECT_EQ(rt::to_num(rt::nd_get(1, "vis")), 0);
    // Four steps: the move down, the two colours and the visibility change. The refused move up
    // added none.
    EXPECT_EQ(rt::list_len("undo"), 4);
    // The command itself only opens the text prompt, filled with the current name; the new name
    // arrives through text_submit under the action "node_rename".
    do_action("node.rename");
    EXPECT_EQ(text("modal"), "text");
    EXPECT_EQ(text("text_val"), "Ground");
    // Node names are stored as typed, outer spaces included, unlike the project name in
    // project.create, which is trimmed.
    text_submit("node_rename", " Floor ");
    EXPECT_EQ(rt::display(rt::nd_get(1, "name")), " Floor ");
    do_action("edit.select_all");
    EXPECT_EQ(sel_count(), 4);
    // Selecting everything also moves the main selection to row 0, away from the renamed node at
    // row 1.
    EXPECT_EQ(rt::to_num(sel_main()), rt::to_num(rt::nd_id(0)));
}

TEST_F(EditorTest, GuardAsksOnlyWithSomethingToLose) {
    new_scene("3d");  // dirty with nodes
    // The guard does not quit yet. It opens the confirm box and keeps the follow-up command in
    // unsaved_then, so the quit flag is still unset below.
    do_action("app.quit");
    EXPECT_EQ(text("modal"), "confirm");
    EXPECT_EQ(text("confirm_title"), "Unsaved changes");
    EXPECT_EQ(text("unsaved_then"), "app.quit_go");
    EXPECT_EQ(num("quit"), -12345);
    // Sends what the confirm box's button would send. That clears the dirty flag and then runs the
    // command waiting in unsaved_then, here app.quit_go.
    do_action(text("confirm_act"));
    EXPECT_EQ(num("quit"), 1);
    EXPECT_EQ(num("dirty"), 0);
    // Clean scene, or a dirty empty scene: no question.
    state_store().clear();
    new_scene("3d");
    rt::put("dirty", 0.0);
    do_action("app.quit");
    EXPECT_EQ(num("quit"), 1);
    state_store().clear();
    // sc_new makes a scene without nodes, while new_scene adds starting ones. The dirty flag alone
    // is therefore not enough to raise the question.
    rt::sc_new(rt::text("E"), rt::text("3d"));
    rt::put("dirty", 1.0);
    do_action("scene.open");
    EXPECT_EQ(text("modal"), "picker");
    // A dirty scene: scene.new asks, its _go does not.
    new_scene("3d");
    // The picker opened by scene.open is still up, so clear it before the next command.
    put_text("modal", "");
    do_action("scene.new:2d");
    // The _go goes before the colon, so the argument 2d survives the question and the right kind
    // of scene is made afterwards.
    EXPECT_EQ(text("unsaved_then"), "scene.new_go:2d");
    do_action("scene.new_go:2d");
    EXPECT_EQ(rt::display(rt::sc_get("name", rt::text(""))), "Menu");
}

TEST_F(EditorTest, SaveCommandsOnReadOnlyTarget) {
    new_scene("2d");
    rt::sc_set("name", rt::text("My Level"));
    // A scene that has no file yet goes to the picker instead of being written. The suggested name
    // comes from the scene name: "My Level" becomes my_level.vscene.
    do_action("scene.save");
    EXPECT_EQ(text("modal"), "picker");
    EXPECT_EQ(text("pick_name"), "my_level.vscene");
    EXPECT_EQ(text("pick_act"), "scene.save_file");
    put_text("pick_path", "scenes/my_level.vscene");
    do_action("scene.save_file");
    EXPECT_EQ(text("status"), "Could not write scenes/my_level.vscene (this runtime is read-only)");
    // Faults mended: no success reported for what was not done.
    do_action("project.save");
    EXPECT_EQ(text("status"), "No project open");
    // A root in the store is enough to count as an open project, so this save gets past "No
    // project open" and fails at the write.
    put_text("proj_root", "/p");
    do_action("project.save");
    EXPECT_EQ(text("status"), "Could not write /p/veskdev.toml");
    put_text("proj_root", "");
    do_action("build.gen");
    EXPECT_EQ(text("status"), "Open a project first");
    // The confirm box's target is a full path, but the message shows only the file name.
    put_text("confirm_target", "/p/assets/a.png");
    do_action("asset.delete_go");
    EXPECT_EQ(text("status"), "Could not delete a.png");
    do_action("project.create");
    EXPECT_EQ(text("status"), "Could not create ./projects/MyGame");
    // The failed save above must not have given the scene a file, so it still cannot become the
    // start scene.
    do_action("scene.set_start");
    EXPECT_EQ(text("status"), "Save the scene first");
}

TEST_F(FolderEditorTest, CreateRefusesAnExistingProject) {
    host_write("projects/Old/veskdev.toml", "name=Old\n");
    put_text("app_root", "");
    // The spaces are trimmed before the folder is looked up, so this name collides with the
    // existing Old.
    put_text("np_name", "  Old ");
    do_action("project.create");
    EXPECT_EQ(text("status"), "Could not create projects/Old");
    EXPECT_EQ(host_read("projects/Old/veskdev.toml"), "name=Old\n");
    // A refused creation must not open the project either, so no root is stored.
    EXPECT_EQ(text("proj_root"), "<absent>");
}

TEST_F(FolderEditorTest, DeleteAndProjectSaveReportWrites) {
    host_write("p/veskdev.toml", "name=P\n");
    host_write("p/assets/a.png", "x");
    // No path has been picked yet, so the message ends with an empty one.
    do_action("project.open_go");
    EXPECT_EQ(text("status"), "Not a VeskDev project: ");
    // The picked path is the project's folder, not its veskdev.toml.
    put_text("pick_path", "p");
    do_action("project.open_go");
    EXPECT_EQ(text("proj_root"), "p");
    do_action("project.save");
    EXPECT_EQ(text("status"), "Project saved");
    put_text("confirm_target", "p/assets/a.png");
    do_action("asset.delete_go");
    EXPECT_EQ(text("status"), "Deleted a.png");
    // Reads the disk back, so the deletion is proved by more than the status text.
    EXPECT_EQ(host_read("p/assets/a.png"), "<missing>");
}

// The rows of the menu bar's drop-downs and submenus, and of the node, viewport and
// canvas context menus (the rows those menus pass on to the dispatcher).
TEST_F(EditorTest, MenuAndContextRowsReachHandlers) {
    std::vector<std::string> rows = {
        "app.quit", "app.settings", "asset.import", "build.gen", "build.panel", "build.reveal", "build.run",
        "demo.agent", "demo.agent_rebuild", "demo.breaker", "demo.breaker_rebuild", "demo.ovz", "demo.ovz_rebuild",
        "demo.story", "demo.story_rebuild", "edit.copy", "edit.cut", "edit.delete", "edit.deselect", "edit.dup",
        "edit.paste", "edit.redo", "edit.select_all", "edit.snap", "edit.undo", "fps.make_stage", "help.about",
        "help.help", "help.reveal", "help.scripting", "help.shortcuts", "node.group", "node.rename",
        "node.unparent", "node.up", "node.down", "node.togglelock", "node.togglevis", "play.project",
        "play.scene", "play.stop", "project.import_game", "project.new", "project.open", "project.reveal",
        "project.save", "scene.add_to_project", "scene.new:2d", "scene.new:3d", "scene.new:cutscene",
        "scene.open", "scene.reload", "scene.save", "scene.save_as", "scene.set_start", "scene.settings",
        "scene.to_cutscene", "tl.autokey", "tl.clearkeys", "tl.delkey", "tl.end", "tl.home", "tl.key", "tl.loop",
        "tl.next", "tl.play", "tl.prev", "view.assets", "view.cam_preview", "view.dock", "view.focus",
        "view.front", "view.gizmos", "view.grid", "view.hier", "view.inspector", "view.reset_cam", "view.side",
        "view.solid", "view.top", "view.wire", "view.zoom_all", "project.recent:0", "none",
    };
    // Rows that differ only in their argument are built from the list of arguments each menu
    // offers.
    for (const char* t : {"win", "lin", "mac", "web", "rpi", "veskos"}) rows.push_back(std::string("build.target:") + t);
    for (const char* k : {"console", "door", "exit", "guard", "pickup"}) rows.push_back(std::string("fps.add:") + k);
    for (const char* k : {"actor", "audio", "bar", "box", "button", "camera", "capsule", "cone", "cylinder", "empty",
                          "image", "label", "light", "midi", "model", "music", "panel", "plane", "spawn", "sphere",
                          "text3d", "torus", "trigger"})
        rows.push_back(std::string("node.add:") + k);
    for (const char* k : {"camera", "light", "spawn", "trigger"}) rows.push_back(std::string("node.add_here:") + k);
    for (int i = 0; i <= 8; i++) rows.push_back("node.color:" + std::to_string(i));
    for (const std::string& row : rows) {
        state_store().clear();
        new_scene("3d");
        do_action(row);
        // The "none" row passes as well, because the dispatcher ignores it without setting a
        // status.
        EXPECT_FALSE(text("status").starts_with("Unknown action: ")) << row;
    }
}
