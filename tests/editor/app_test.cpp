// The editor run as a whole, headless: start-up, command-line options, frames with
// scripted mouse and key input, and the heap over many frames.
#include "editor/app.h"

#include <cstdio>

#include "editor/autosave.h"
#include "editor/commands.h"
#include "editor/hier.h"
#include "editor/scene_files.h"
#include "editor_fixture.h"
#include "kernel/heap.h"
#include "rt/rt_scene.h"

using namespace board;
using namespace kernel;
using namespace runtime;
using namespace host;
using namespace editor;

// A whole editor run over a test fixture: frames 16 ms apart, keys scripted.
template <class Base>
class AppRun : public Base {
protected:
    EditorRun run;

    // One frame, 16 ms after the last, with the named key gone down in it.
    void frame(std::string_view key = "") {
        this->input.pressed.clear();
        if (!key.empty()) this->input.pressed.emplace(key);
        this->input.clock += 0.016;
        app_frame(run);
        this->input.pressed.clear();
    }
    // A frame with the key down, then one without.
    void press(std::string_view key) {
        frame(key);
        frame();
    }
    // Frames until the loop stops or `most` have run; gives how many ran.
    int run_until_stop(int most) {
        int n = 0;
        while (app_running() && n < most) {
            frame();
            n++;
        }
        return n;
    }
};

class AppTest : public AppRun<EditorTest> {
protected:
    void start(std::vector<std::string> args) {
        run_context().args = std::move(args);
        app_start(run);
    }
};

TEST_F(AppTest, PlainStartUp) {
    start({});
    EXPECT_EQ(text("status"), "Welcome to VeskDev - File > New Project to begin");
    EXPECT_EQ(num("dirty"), 0);
    EXPECT_EQ(rt::display(rt::sc_get("name", rt::text(""))), "Level");
    EXPECT_EQ(rt::nd_count(), 4);
    EXPECT_EQ(text("vesk_version"), "2030.1");
    EXPECT_EQ(text("tool"), "move");
    EXPECT_GE(num("font"), 0);
    frame();
    EXPECT_EQ(num("frame"), 0);
    frame();
    EXPECT_EQ(num("frame"), 1);
}

TEST_F(AppTest, ShotEndsTheRun) {
    struct Case {
        const char* shot;
        int frames;
    };
    for (Case c : {Case{"3", 3}, Case{"0", 20}, Case{"-5", 20}, Case{"x", 20}}) {
        state_store().clear();
        run = EditorRun{};
        start({"--shot", c.shot});
        EXPECT_EQ(run_until_stop(20), c.frames) << c.shot;
    }
}

TEST_F(AppTest, DriveEntriesApplyInFrameOrder) {
    struct Seen {
        double x, y, d;
    };
    auto seen = [&] { return Seen{num("mx"), num("my"), num("md")}; };
    start({"--drive", "2,10,20,1;2,30,40,0;5,50,60,1"});
    std::vector<Seen> got;
    for (int i = 0; i < 6; i++) {
        frame();
        got.push_back(seen());
    }
    EXPECT_EQ(got[0].x, 0);
    EXPECT_EQ(got[1].d, 0);
    EXPECT_EQ(got[2].x, 30);
    EXPECT_EQ(got[4].y, 40);
    EXPECT_EQ(got[5].x, 50);
    EXPECT_EQ(got[5].d, 1);
    state_store().clear();
    run = EditorRun{};
    start({"--drive", "9,1,1,1;3,2,2,0;bad,1"});
    for (int i = 0; i < 9; i++) {
        frame();
        EXPECT_EQ(num("mx"), 0) << i;
    }
    frame();
    EXPECT_EQ(num("mx"), 2);
    EXPECT_EQ(rt::list_len("dv_f"), 2);
}

TEST_F(AppTest, OptionsSetTheirKeys) {
    start({"--tab", "4", "--select", "Ground", "--time", "2.5", "--modal", "about", "--name", "shotname",
           "--size", "100x100", "--play", "--bogus"});
    EXPECT_EQ(num("dock_tab"), 4);
    EXPECT_EQ(num("tl_t"), 2.5);
    EXPECT_EQ(text("modal"), "about");
    EXPECT_EQ(text("shot_name"), "shotname");
    EXPECT_EQ(num("auto_play"), 1);
    EXPECT_EQ(rt::display(rt::nd_get(rt::nd_find(rt::list_get("sel_ids", 0)), "name")), "Ground");
    EXPECT_EQ(size_pass({"--size", "100x100"}).w, 640);
    EXPECT_EQ(size_pass({"--size", "800x600", "--size", "1024x768"}).h, 768);
    EXPECT_EQ(size_pass({"--size", "1024"}).w, 1360);
    EXPECT_EQ(size_pass({"--size"}).h, 820);
}

TEST_F(AppTest, UnreadableFilesFallBackToTheStarterScene) {
    start({"missing.VSCENE", "--project", "nowhere"});
    EXPECT_EQ(text("status"), "Not a VeskDev project: nowhere");  // the last failure, not the welcome
    EXPECT_EQ(rt::nd_count(), 4);
}

// Ctrl+Q arrives over the serial line as the byte 17: quit, asking first when the
// scene has unsaved changes; Esc cancels the question, Enter answers Yes.
TEST_F(AppTest, SerialCtrlQQuitsThroughTheGuard) {
    start({});
    press("ctrl_q");
    EXPECT_FALSE(app_running());
    state_store().clear();
    run = EditorRun{};
    start({});
    rt::put("dirty", 1.0);
    press("ctrl_q");
    EXPECT_TRUE(app_running());
    EXPECT_EQ(text("modal"), "confirm");
    press("escape");
    frame();  // Esc is known to stand alone once a later frame brings no sequence
    EXPECT_EQ(text("modal"), "");
    EXPECT_TRUE(app_running());
    press("ctrl_q");
    EXPECT_EQ(text("modal"), "confirm");
    press("enter");
    EXPECT_FALSE(app_running());
}

TEST_F(AppTest, KeyBytesRunShortcuts) {
    start({});
    press("g");
    EXPECT_EQ(num("view_grid"), 0);
    press("r");
    EXPECT_EQ(text("tool"), "scale");
    press("space");
    EXPECT_EQ(num("tl_playing"), 1);
    frame();
    EXPECT_GT(num("tl_t"), 0);
    input.held.insert("lctrl");
    press("z");
    EXPECT_EQ(text("status"), "Nothing to undo");
}

// A whole editor frame on the live input takes the outside world in once: the widgets,
// the shortcuts and their modifiers all read the frame's record. Ctrl comes from the
// keyboard report, the key from a tap between frames, a letter from the serial line.
TEST_F(AppTest, AnEditorFramePollsInputOnce) {
    start({});
    frame();
    rt::set_input_source(nullptr);
    host_usb_attach(0, true);
    host_usb_attach(1, true);
    int polls = 0;
    host_usb_set_poll_hook([&] { polls++; });
    auto live_frame = [&] {
        polls = 0;
        uint64_t before = run_context().input.polls;
        app_frame(run);
        EXPECT_EQ(polls, 1);
        EXPECT_EQ(run_context().input.polls - before, 1u);
    };
    live_frame();
    const uint8_t ctrl_z[8] = {0x01, 0, 0x1D, 0, 0, 0, 0, 0}, ctrl[8] = {0x01, 0, 0, 0, 0, 0, 0, 0}, none[8] = {};
    host_usb_report(ctrl_z);
    host_usb_report(ctrl);
    live_frame();
    EXPECT_EQ(text("status"), "Nothing to undo");
    host_usb_report(none);
    host_serial_feed("r");
    live_frame();
    EXPECT_EQ(text("tool"), "scale");
    text_take();  // the typed "r" is for no later test
    host_usb_set_poll_hook(nullptr);
    host_usb_attach(0, false);
    host_usb_attach(1, false);
    rt::set_input_source(&input);
}

TEST_F(FolderEditorTest, HeadlessSessionWritesAndReadsBack) {
    EditorRun run;
    run_context().args = {"--shot", "0"};
    app_start(run);
    // New Project with its name, as the dialog's Create button sends it.
    put_text("app_root", "");
    do_action("project.new");
    EXPECT_EQ(text("modal"), "newproject");
    put_text("np_name", "Space Game");
    put_text("np_tpl", "1");
    put_text("modal", "");
    do_action("project.create");
    EXPECT_EQ(text("status"), "Created project Space Game in projects/Space Game");
    EXPECT_EQ(text("proj_root"), "projects/Space Game");
    EXPECT_EQ(list("proj_scenes"), (std::vector<std::string>{"scenes/hud.vscene", "scenes/level.vscene"}));
    EXPECT_EQ(rt::display(rt::sc_get("hud", rt::text(""))), "scenes/hud.vscene");
    EXPECT_EQ(rt::nd_count(), 9);
    for (int i = 0; i < 3; i++) app_frame(run);
    std::string level = host_read("projects/Space Game/scenes/level.vscene");
    EXPECT_EQ(rt::sc_serialize(), level);
    EXPECT_NE(host_read("projects/Space Game/veskdev.toml").find("start=scenes/level.vscene\n"), std::string::npos);
    // An edit, save, undo and redo, then the file read back.
    do_action("node.togglevis");  // nothing selected: no change
    EXPECT_EQ(rt::list_len("undo"), 0);
    do_action("edit.select_all");
    do_action("node.togglevis");
    do_action("scene.save");
    EXPECT_EQ(text("status"), "Saved level.vscene");
    std::string edited = host_read("projects/Space Game/scenes/level.vscene");
    EXPECT_EQ(edited, rt::sc_serialize());
    do_action("edit.undo");
    EXPECT_EQ(rt::sc_serialize(), level);
    do_action("edit.redo");
    EXPECT_EQ(rt::sc_serialize(), edited);
    // Reopen the project from its file; its scene is the one saved.
    do_action("scene.new_go:2d");
    put_text("pick_path", "projects/Space Game/veskdev.toml");
    do_action("project.open_go");
    EXPECT_EQ(rt::sc_serialize(), edited);
    EXPECT_EQ(text("status"), "Opened level.vscene");
    // Quit from a clean scene ends the loop at once; settings are written.
    do_action("app.quit");
    EXPECT_FALSE(app_running());
    EXPECT_NE(host_read("settings.txt").find("recent=projects/Space Game/veskdev.toml\n"), std::string::npos);
}

TEST_F(AppTest, HeapStaysFlatOverManyFrames) {
    start({"--drive", "1,300,300,1;40,700,400,1;80,700,400,0;120,500,200,1;160,500,200,0"});
    new_scene("3d");
    for (int i = 0; i < 70; i++) do_action("node.togglelock");  // nothing selected
    do_action("edit.select_all");
    for (int i = 0; i < 70; i++) do_action("node.togglelock");  // a full undo list
    for (int i = 0; i < 200; i++) frame(i % 50 == 0 ? "g" : "");
    uint64_t before = heap_bytes_in_use();
    for (int i = 0; i < 1000; i++) {
        if (i % 100 == 0) do_action("node.togglelock");
        if (i % 100 == 50) do_action("edit.undo");
        frame(i % 25 == 0 ? "g" : "");
    }
    uint64_t after = heap_bytes_in_use();
    EXPECT_LE(after, before + 4096) << before << " -> " << after;
}

class AppFolderTest : public AppRun<FolderEditorTest> {
protected:
    AppFolderTest() {
        host_write("g/veskdev.toml", "name=G\nstart=scenes/b.vscene\nscene=scenes/a.vscene\nscene=scenes/b.vscene\n");
        host_write("g/scenes/a.vscene", "veskdev-scene|v=1\nscene|name=A|kind=2d\n");
        host_write("g/scenes/b.vscene", "veskdev-scene|v=1\nscene|name=B\nnode|id=7|kind=box|name=Crate\n");
    }
    std::string scene_name() { return rt::display(rt::sc_get("name", rt::text(""))); }
    void start(std::vector<std::string> args) {
        state_store().clear();
        run = EditorRun{};
        run_context().args = std::move(args);
        app_start(run);
    }
};

TEST_F(AppFolderTest, ProjectsAndScenesFromTheCommandLine) {
    start({"--project", "g"});
    EXPECT_EQ(scene_name(), "B");
    EXPECT_EQ(text("status"), "Opened b.vscene");
    EXPECT_EQ(text("proj_root"), "g");
    EXPECT_EQ(num("as_stale"), 1);
    // An option's value is no file argument: --scene is opened once, from the project.
    start({"--scene", "scenes/a.vscene", "g/veskdev.toml"});
    EXPECT_EQ(scene_name(), "A");
    EXPECT_EQ(text("status"), "Opened a.vscene");
    start({"--project", "g", "--scene", "g/scenes/a.vscene"});  // named from here: not in the project
    EXPECT_EQ(scene_name(), "B");
    EXPECT_EQ(text("status"), "Could not read g/g/scenes/a.vscene");
    host_write("g/scenes/C.VSCENE", "veskdev-scene|v=1\nscene|name=C\n");
    start({"g/scenes/C.VSCENE"});  // the ending in any letter case
    EXPECT_EQ(scene_name(), "C");
    start({"g/scenes/a.vscene", "--select", "Nothing"});
    EXPECT_EQ(scene_name(), "A");
    EXPECT_EQ(num("dirty"), 0);
    // The most recent project reopens unless load_last is 0 or the entry is gone.
    host_write("settings.txt", "recent=g/veskdev.toml\n");
    put_text("app_root", "");
    start({});
    EXPECT_EQ(scene_name(), "B");
    host_write("settings.txt", "recent=g/veskdev.toml\nload_last=0\n");
    start({});
    EXPECT_EQ(scene_name(), "Level");
    host_write("settings.txt", "recent=gone/veskdev.toml\n");
    start({});
    EXPECT_EQ(text("status"), "Welcome to VeskDev - File > New Project to begin");
    // A failed project after an opened scene falls back to the starter scene.
    host_write("settings.txt", "");
    start({"g/scenes/a.vscene", "--project", "nowhere"});
    EXPECT_EQ(scene_name(), "Level");
    // A project file in the current folder, the card's root, opens a project there.
    host_write("veskdev.toml", "name=Here\nstart=g/scenes/a.vscene\n");
    start({"veskdev.toml"});
    EXPECT_EQ(text("proj_root"), ".");
    EXPECT_EQ(text("proj_name"), "Here");
    EXPECT_EQ(scene_name(), "A");
    EXPECT_EQ(list("proj_scenes"), std::vector<std::string>{"g/scenes/a.vscene"});
}

TEST_F(AppFolderTest, WhatCouldNotBeOpenedStaysOnTheStatusLineWithItsReason) {
    host_write("g/scenes/empty.vscene", "");
    host_write("g/scenes/latin1.vscene", "veskdev-scene|v=1\nscene|name=Caf\xE9\n");
    host_write("g/scenes/notes.vscene", "shopping list\nmilk\n");
    host_write("g/scenes/dir.vscene/x", "");
    host_write("bad/veskdev.toml", "name=\xFF\n");
    struct Case {
        std::vector<std::string> args;
        const char* status;
    } cases[] = {
        {{"g/scenes/none.vscene"}, "Could not read g/scenes/none.vscene"},
        {{"g/scenes/empty.vscene"}, "Could not read g/scenes/empty.vscene (the file is empty)"},
        {{"g/scenes/latin1.vscene"}, "Could not read g/scenes/latin1.vscene (not UTF-8 text)"},
        {{"g/scenes/notes.vscene"}, "Could not read g/scenes/notes.vscene (not a scene file)"},
        {{"g/scenes/dir.vscene"}, "Could not read g/scenes/dir.vscene (a folder, not a file)"},
        {{"--project", "nothere"}, "Not a VeskDev project: nothere"},
        {{"--project", "bad"}, "Not a VeskDev project: bad (not UTF-8 text)"},
        {{"g/scenes/a.vscene", "--project", "nothere"}, "Not a VeskDev project: nothere"},
    };
    for (const Case& c : cases) {
        start(c.args);
        EXPECT_EQ(text("status"), c.status) << c.args[0];
        EXPECT_EQ(scene_name(), "Level");  // the starter scene, as before
    }
}

TEST_F(AppFolderTest, AParentLoopIsNamedWhenTheSceneOpens) {
    host_write("g/scenes/loop.vscene",
               "veskdev-scene|v=1\nscene|name=L\nnode|id=1|name=Root\nnode|id=2|par=3|name=A\n"
               "node|id=3|par=2|name=B\nnode|id=4|par=4|name=Self\n");
    start({"g/scenes/loop.vscene"});
    EXPECT_EQ(text("status"), "Opened loop.vscene - parent cycle: A > B > A (and 1 more)");
}

// Nodes whose parent is no node are listed at the top level and counted when the scene
// opens; a NaN id, equal to no id, still lists its own row.
TEST_F(AppFolderTest, NodesWithoutTheirParentAreListedAndCounted) {
    struct Case {
        const char* nodes;
        const char* status;
        double rows;
    } cases[] = {
        {"node|id=1|name=Root\nnode|id=2|par=99|name=Lost\nnode|id=3|par=inf|name=Far\nnode|id=4|par=2|name=Kid\n",
         "Opened s.vscene - 2 nodes with a missing parent", 4},
        {"node|id=nan|name=A\nnode|id=nan|par=nan|name=B\nnode|id=5|par=-1|name=Below\n",
         "Opened s.vscene - 1 node with a missing parent", 3},
        {"node|id=1|name=Root\nnode|id=2|par=1|name=Kid\n", "Opened s.vscene", 2},
    };
    for (const Case& c : cases) {
        host_write("g/scenes/s.vscene", std::string("veskdev-scene|v=1\nscene|name=L\n") + c.nodes);
        start({"g/scenes/s.vscene"});
        EXPECT_EQ(text("status"), c.status) << c.nodes;
        hier_visible_rows();
        EXPECT_EQ(rt::list_len("hv_id"), c.rows) << c.nodes;
    }
}

TEST_F(AppFolderTest, ModalOptionsOpenTheirDialogs) {
    start({"--project", "g", "--modal", "picker"});
    EXPECT_EQ(text("modal"), "picker");
    EXPECT_EQ(text("pick_dir"), "g/scenes");
    EXPECT_EQ(text("pick_exts"), "vscene,vcut");
    start({"--modal", "clip"});
    EXPECT_EQ(text("modal"), "clip");
    EXPECT_EQ(num("clip_sel"), 0);
}

// The unsaved-changes question guards every command that replaces the scene, and
// the scene stays dirty until it really is replaced.
class UnsavedRunTest : public AppFolderTest {
protected:
    // An edited scene with nodes, so that the guard has something to lose.
    void edit() {
        rt::nd_add(rt::text("box"), rt::text("Edit"), 0);
        rt::put("dirty", 1.0);
    }
};

TEST_F(UnsavedRunTest, CancelledPickerKeepsTheEdits) {
    start({});
    edit();
    do_action("scene.open");
    EXPECT_EQ(text("modal"), "confirm");
    press("enter");  // Yes: the picker opens
    EXPECT_EQ(text("modal"), "picker");
    press("escape");
    frame();
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(num("dirty"), 1);
    press("ctrl_q");  // Quit still asks
    EXPECT_EQ(text("modal"), "confirm");
    EXPECT_TRUE(app_running());
    // A failing demo opener after Yes keeps the edits as well.
    put_text("modal", "");
    do_action("demo.ovz");  // no converted meshes here: it stops before creating anything
    do_action(text("confirm_act"));
    EXPECT_EQ(num("dirty"), 1);
    // Quit, once answered, ends the scene.
    do_action("app.quit");
    do_action(text("confirm_act"));
    EXPECT_EQ(num("dirty"), 0);
    EXPECT_FALSE(app_running());
}

TEST_F(UnsavedRunTest, ReplacingCommandsAsk) {
    struct Case {
        std::string_view command, then;
    };
    const Case cases[] = {{"project.open", "project.open_pick"},
                          {"project.recent:0", "project.recent_go:0"},
                          {"scene.reload", "scene.reload_go"}};
    for (const Case& c : cases) {
        start({"g/scenes/a.vscene"});
        rt::list_clear("recent");
        rt::list_push("recent", rt::text("g/veskdev.toml"));
        edit();
        do_action(c.command);
        EXPECT_EQ(text("modal"), "confirm") << c.command;
        EXPECT_EQ(text("unsaved_then"), c.then);
        EXPECT_EQ(scene_name(), "A") << c.command;
    }
    // Open Recent: Cancel keeps the scene, Yes opens the project.
    start({"g/scenes/a.vscene"});
    rt::list_clear("recent");
    rt::list_push("recent", rt::text("g/veskdev.toml"));
    edit();
    do_action("project.recent:0");
    press("escape");
    frame();
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(scene_name(), "A");
    EXPECT_EQ(num("dirty"), 1);
    do_action("project.recent:0");
    press("enter");
    EXPECT_EQ(scene_name(), "B");
    EXPECT_EQ(text("proj_root"), "g");
    EXPECT_EQ(num("dirty"), 0);
    // A clean scene is replaced without a question.
    do_action("scene.reload");
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(text("status"), "Opened b.vscene");
}

// Writes that fail say so: the autosave, the start scene and the project's scene list.
TEST_F(UnsavedRunTest, FailedWritesAreSaid) {
    start({"--project", "g"});
    edit();
    rt::put("autosave", 1.0);
    host_write("g/.autosave", "a plain file where the folder goes");
    rt::put("autosave_t", 0.0);
    rt::put("now", 61.0);
    autosave_tick();
    EXPECT_EQ(text("status"), "Autosave failed: g/.autosave/b.vscene");
    // The project file made a folder: it cannot be written.
    std::remove(folder.host_path("g/veskdev.toml").c_str());
    mkdir(folder.host_path("g/veskdev.toml").c_str(), 0755);
    do_action("scene.set_start");
    EXPECT_EQ(text("status"), "Could not write g/veskdev.toml");
    rt::sc_set("path", rt::text("g/scenes/new.vscene"));
    do_action("scene.add_to_project");
    EXPECT_EQ(text("status"), "Could not write g/veskdev.toml");
    do_action("project.save");
    EXPECT_EQ(text("status"), "Could not write g/veskdev.toml");
}
