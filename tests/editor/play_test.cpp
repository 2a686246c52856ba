// Play mode inside the editor: the edited scene, its path and main selection are kept
// as scene text at the start and come back at the stop, whatever the run did.
#include "editor/app.h"
#include "editor/commands.h"
#include "editor/scene_files.h"
#include "editor/selection.h"
#include "editor_fixture.h"
#include "rt/rt_scene.h"

using namespace runtime;
using namespace host;
using namespace editor;

namespace {

class PlayTest : public FolderEditorTest {
protected:
    EditorRun run;

    PlayTest() {
        // The start scene is a short cutscene that hands over to b.vscene.
        host_write("g/veskdev.toml", "name=G\nstart=scenes/intro.vcut\nscene=scenes/a.vscene\n"
                                     "scene=scenes/b.vscene\nscene=scenes/intro.vcut\n");
        host_write("g/scenes/intro.vcut",
                   "veskdev-scene|v=1\nscene|name=Intro|kind=cutscene|len=0.1|next=scenes/b.vscene\n");
        host_write("g/scenes/a.vscene", "veskdev-scene|v=1\nscene|name=A\n"
                                        "node|id=3|kind=box|name=One|x=1.5\nnode|id=4|kind=box|name=Two\n"
                                        "node|id=5|kind=light|name=Sun\n");
        host_write("g/scenes/b.vscene", "veskdev-scene|v=1\nscene|name=B\nnode|id=7|kind=box|name=Crate\n");
    }
    void start(std::vector<std::string> args) {
        run_context().args = std::move(args);
        app_start(run);
    }
    void frame(std::initializer_list<std::string_view> keys = {}) {
        input.pressed.clear();
        for (std::string_view k : keys) input.pressed.emplace(k);
        input.clock += 0.016;
        app_frame(run);
    }
    std::string scene() { return rt::sc_serialize(); }
    std::string path() { return rt::display(rt::sc_get("path", rt::text(""))); }
};

}  // namespace

TEST_F(PlayTest, ProjectRunThatSwitchesScenesGivesTheEditedSceneBack) {
    start({"--project", "g", "--scene", "scenes/a.vscene"});
    ASSERT_EQ(rt::display(rt::sc_get("name", rt::text(""))), "A");
    // Unsaved edits and a selection of three, main selection first.
    rt::nd_set(rt::nd_find(rt::num(4)), "name", rt::text("Edited"));
    rt::put("dirty", 1.0);
    sel_set(rt::num(4));
    sel_add(rt::num(3));
    sel_add(rt::num(5));
    const std::string before = scene(), before_path = path();
    const double undo_len = rt::list_len("undo");

    frame({"f5"});
    ASSERT_EQ(num("playing"), 1);
    EXPECT_EQ(text("status"), "Playing - Esc stops");
    EXPECT_EQ(rt::display(rt::sc_get("name", rt::text(""))), "Intro");
    for (int i = 0; i < 20; i++) frame();
    EXPECT_EQ(rt::display(rt::sc_get("name", rt::text(""))), "B");  // the run switched scenes
    EXPECT_EQ(num("playing"), 1);

    frame({"f5"});
    EXPECT_EQ(num("playing"), 0);
    EXPECT_EQ(num("fps_on"), 0);
    EXPECT_EQ(text("status"), "Stopped");
    EXPECT_EQ(scene(), before);
    EXPECT_EQ(path(), before_path);
    EXPECT_EQ(list("sel_ids"), std::vector<std::string>{"4"});  // the main selection only
    EXPECT_EQ(num("dirty"), 1);  // a run is no edit
    EXPECT_EQ(rt::list_len("undo"), undo_len);
    // The next F5 starts a new run.
    frame({"f5"});
    EXPECT_EQ(num("playing"), 1);
}

TEST_F(PlayTest, ThisSceneRunsTheSavedFileAndNeverSavedScenesInPlace) {
    start({"--project", "g", "--scene", "scenes/a.vscene"});
    rt::nd_set(rt::nd_find(rt::num(3)), "name", rt::text("Unsaved"));
    do_action("play.scene");
    EXPECT_EQ(rt::display(rt::nd_get(rt::nd_find(rt::num(3)), "name")), "One");  // the file as saved
    do_action("play.scene");  // a second start during a run is ignored
    do_action("play.stop");
    EXPECT_EQ(rt::display(rt::nd_get(rt::nd_find(rt::num(3)), "name")), "Unsaved");
    EXPECT_EQ(list("sel_ids"), std::vector<std::string>{});
    do_action("play.stop");  // a stop while not playing changes nothing
    EXPECT_EQ(text("status"), "Stopped");

    // A never-saved scene with no start scene runs from a fresh copy of itself.
    put_text("proj_start", "");
    new_scene("3d");
    const std::string fresh = scene();
    sel_set(rt::nd_id(0));
    do_action("play.project");
    ASSERT_EQ(num("playing"), 1);
    EXPECT_EQ(scene(), fresh);
    rt::nd_set(0, "name", rt::text("Changed by the game"));
    do_action("play.stop");
    EXPECT_EQ(scene(), fresh);
    EXPECT_EQ(path(), "");
    EXPECT_EQ(list("sel_ids"), std::vector<std::string>{rt::display(rt::nd_id(0))});

    // An empty scene played as this scene only says so; the project still runs.
    rt::sc_new(rt::text("Empty"), rt::text("3d"));
    put_text("play_backup", "kept");
    do_action("play.scene");
    EXPECT_EQ(text("status"), "Nothing to play");
    EXPECT_EQ(num("playing"), 0);
    EXPECT_EQ(text("play_backup"), "kept");
    put_text("proj_start", "scenes/b.vscene");
    do_action("play.project");
    EXPECT_EQ(rt::display(rt::sc_get("name", rt::text(""))), "B");
    do_action("play.stop");
    EXPECT_EQ(rt::display(rt::sc_get("name", rt::text(""))), "Empty");
}
