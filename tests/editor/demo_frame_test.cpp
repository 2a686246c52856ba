// The demo-project frame on the writable fake and on the default platform: what a new
// project holds, the open-or-build decision, the build's order and what it leaves, the
// guard of the open command, the agent's music install, and the Orvane level demo,
// whose scenes are the smallest of the four.
#include <stdlib.h>

#include <fstream>

#include "demo_fixture.h"
#include "editor/commands.h"
#include "editor/demos/agent_music.h"
#include "editor/demos/demos.h"
#include "editor/demos/ovz_project.h"
#include "editor/new_project.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "editor/script_files.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"

using namespace editor;

namespace {

constexpr std::string_view kOvz = "ed/projects/OrvaneZH";

std::string field(std::string_view f) { return rt::display(rt::sc_get(f, rt::text(""))); }
std::string col(std::string_view column, double row) { return rt::display(rt::nd_get(row, column)); }

class OvzTest : public DemoTest {
protected:
    void mesh() { host_write(std::string(kOvz) + "/assets/levels/level00.vtm", "vtm stand-in"); }
};

}  // namespace

TEST_F(DemoTest, NewProjectWithoutTemplateHoldsEverything) {
    ASSERT_TRUE(proj_create("ed/projects", "P", 0, 640, 480));
    for (std::string_view f : {"scenes", "scripts", "assets", "assets/models", "assets/images", "assets/audio",
                               "assets/music", "assets/midi", "rt", "assets/fonts", "veskos"})
        EXPECT_TRUE(host_is_dir("ed/projects/P/" + std::string(f))) << f;
    EXPECT_EQ(host_read("ed/projects/P/scripts/player.vesk"), script_template("player"));
    EXPECT_EQ(host_read("ed/projects/P/scripts/README.md"),
              "# scripts\n\nEach .vesk file here is a script. Name a node's Script field after the file (without "
              ".vesk)\nand define hooks: <name>_ready(i), <name>_update(i, dt), <name>_draw(i), <name>_input(i, "
              "key),\n<name>_trigger(i, other), <name>_hit(i, other), <name>_net(i, msg). See Help > Scripting "
              "Reference.\n");
    for (std::string_view f : {"main.vesk", "main_os.vesk", "Vesk.toml", "veskos/Vesk.toml", "run.sh", "BUILD.md",
                               "assets/fonts/ui.ttf", "scenes/level.vscene"})
        EXPECT_TRUE(host_exists("ed/projects/P/" + std::string(f))) << f;
    EXPECT_EQ(list("proj_scenes"), std::vector<std::string>{"scenes/level.vscene"});
    EXPECT_EQ(text("proj_start"), "scenes/level.vscene");
    EXPECT_EQ(list("recent").at(0), "ed/projects/P/veskdev.toml");
    EXPECT_EQ(text("status"), "Created project P");
    EXPECT_NE(host_read("ed/projects/P/veskdev.toml").find("window=640x480\nfps=60\n"), std::string::npos);
    EXPECT_EQ(num("dirty"), 0);
}

// The image: no folder can be made, so both the open and the rebuild stop at the
// project folder with nothing changed; the level demo stops earlier, at its mesh.
TEST_F(EditorTest, DemosOnTheImageStopAtTheProjectFolder) {
    struct Case {
        std::string_view command, status;
    };
    const Case cases[] = {
        {"demo.agent_go", "Could not create ./projects/VeskAgent"},
        {"demo.agent_rebuild_go", "Could not create ./projects/VeskAgent"},
        {"demo.ovz_go", "Orvane (classic): run tools/ovz_import.py in projects/OrvaneZH first (needs ../orvane-zh "
                        "and its engine tools)"},
        {"demo.ovz_rebuild_go", "Orvane (classic): run tools/ovz_import.py in projects/OrvaneZH first (needs "
                             "../orvane-zh and its engine tools)"},
    };
    for (const Case& c : cases) {
        runtime::state_store().clear();
        put_text("proj_root", "mine");
        put_text("proj_name", "Mine");
        new_scene("2d");
        std::string before = rt::sc_serialize();
        do_action(c.command);
        EXPECT_EQ(text("status"), c.status) << c.command;
        EXPECT_EQ(text("proj_root"), "mine");
        EXPECT_EQ(text("proj_name"), "Mine");
        EXPECT_EQ(rt::sc_serialize(), before) << c.command;
        EXPECT_EQ(text("recent"), "<absent>");
    }
}

// On the image a demo project that the mounted card already holds opens.
TEST_F(EditorTest, DemoOnTheImageOpensFromTheCard) {
    std::string card = std::filesystem::temp_directory_path() / "vesk-demo-card-XXXXXX";
    ASSERT_TRUE(mkdtemp(card.data()));
    struct Removed {
        const std::string& path;
        ~Removed() { std::filesystem::remove_all(path); }
    } removed{card};  // also when an assertion ends the test
    std::filesystem::create_directories(card + "/projects/VeskAgent/scenes");
    std::ofstream(card + "/projects/VeskAgent/veskdev.toml") << "name=VeskAgent\nstart=scenes/title.vscene\n";
    std::ofstream(card + "/projects/VeskAgent/scenes/title.vscene") << "veskdev-scene|v=1\nscene|name=Title|kind=2d\n";
    host::host_folder_card_install(card, card);
    put_text("app_root", "");
    do_action("demo.agent_go");
    EXPECT_EQ(text("proj_name"), "VeskAgent");
    EXPECT_EQ(rt::display(rt::sc_get("name", rt::text(""))), "Title");
    do_action("demo.agent_rebuild");  // the image still cannot build over it
    EXPECT_EQ(text("status"), "Could not create projects/VeskAgent");
    EXPECT_EQ(text("proj_name"), "VeskAgent");
    host::host_folder_card_remove();
    std::filesystem::remove_all(card);
}

// A project the card already holds opens as it is, whatever it lacks.
TEST_F(DemoTest, ExistingProjectFileOnlyOpens) {
    host_write(std::string(kOvz) + "/veskdev.toml", "# VeskDev project\nname=OrvaneZH\nstart=scenes/t.vscene\n");
    host_write(std::string(kOvz) + "/scenes/t.vscene", "veskdev-scene|v=1\nscene|name=Mine|kind=3d\n");
    do_action("demo.ovz_go");
    EXPECT_EQ(field("name"), "Mine");
    EXPECT_EQ(text("proj_name"), "OrvaneZH");
    EXPECT_EQ(text("status"), "Opened t.vscene");
    EXPECT_FALSE(host_exists(std::string(kOvz) + "/scenes/title.vscene"));
    EXPECT_FALSE(host_exists(std::string(kOvz) + "/main.vesk"));
}

TEST_F(OvzTest, MissingMeshCreatesNothing) {
    for (std::string_view c : {"demo.ovz_go", "demo.ovz_rebuild"}) {
        do_action(c);
        EXPECT_TRUE(text("status").starts_with("Orvane (classic): run tools/ovz_import.py")) << c;
        EXPECT_FALSE(host_exists("ed/projects")) << c;
    }
}

TEST_F(OvzTest, BuildsTitleHubAndLevels) {
    mesh();
    do_action("demo.ovz_go");
    EXPECT_EQ(text("status"), "Built Orvane (classic): title, hub and 6 levels. F5 plays from the title.");
    EXPECT_EQ(text("proj_title"), "霜钟谣 Orvane (classic)");
    EXPECT_EQ(text("proj_start"), "scenes/title.vscene");
    const std::vector<std::string> scenes = {"scenes/title.vscene",   "scenes/hub.vscene",     "scenes/level01.vscene",
                                             "scenes/level02.vscene", "scenes/level03.vscene", "scenes/level04.vscene",
                                             "scenes/level05.vscene", "scenes/map00.vscene"};
    EXPECT_EQ(list("proj_scenes"), scenes);
    EXPECT_FALSE(host_exists(std::string(kOvz) + "/scenes/level.vscene"));
    EXPECT_EQ(list("recent").at(0), std::string(kOvz) + "/veskdev.toml");
    // The hub is open: the only scene marked as hub, one level node naming its mesh.
    const std::string warps =
        "scenes/hub.vscene,scenes/level01.vscene,scenes/level02.vscene,scenes/level03.vscene,scenes/level04.vscene,"
        "scenes/level05.vscene,scenes/map00.vscene";
    EXPECT_EQ(field("name"), "Hub (level00)");
    EXPECT_EQ(field("ex"), "mode=orva;level=level00;warps=" + warps + ";blur=0.55;hub=1");
    ASSERT_EQ(rt::nd_count(), 1);
    EXPECT_EQ(col("name", 0), "Level level00");
    EXPECT_EQ(col("tag", 0), "level");
    EXPECT_EQ(col("ex", 0), "src=assets/levels/level00.vtm");
    EXPECT_EQ(num("dirty"), 0);
    ASSERT_TRUE(open_scene(std::string(kOvz) + "/scenes/map00.vscene"));
    EXPECT_EQ(field("name"), "map00");
    EXPECT_EQ(field("ex"), "mode=orva;level=map00;warps=" + warps + ";blur=0.55");
    EXPECT_EQ(rt::nd_count(), 1);
    ASSERT_TRUE(open_scene(std::string(kOvz) + "/scenes/title.vscene"));
    EXPECT_EQ(field("ex"), "mode=orva;screen=title;next=scenes/hub.vscene;blur=0.4");
    EXPECT_EQ(field("bg"), "0");
    EXPECT_EQ(rt::nd_count(), 0);

    // No randomness: the same files every time, and a rebuild writes them again.
    const std::string digest = project_digest(kOvz);
    EXPECT_EQ(digest, "150b8ec625379aed0d1abdfd7eb8f8b0ea37c5e41df0bdb81add34bf3b1ab149");
    host_write(std::string(kOvz) + "/scenes/hub.vscene", "spoiled");
    do_action("demo.ovz_rebuild");
    EXPECT_EQ(project_digest(kOvz), digest);
}

// The open and the rebuild both ask before they replace a dirty scene with nodes;
// Cancel keeps the edits, Discard runs the command that waited.
TEST_F(OvzTest, OpenAndRebuildAskFirst) {
    mesh();
    new_scene("3d");
    rt::put("dirty", 1.0);
    const double nodes = rt::nd_count();
    ASSERT_GT(nodes, 0);
    for (std::string_view cmd : {"demo.ovz", "demo.ovz_rebuild"}) {
        do_action(cmd);
        EXPECT_EQ(text("modal"), "confirm") << cmd;
        EXPECT_EQ(text("unsaved_then"), std::string(cmd) + "_go");
        EXPECT_FALSE(host_exists(std::string(kOvz) + "/veskdev.toml")) << cmd;  // nothing ran yet
        put_text("modal", "");  // Cancel
        EXPECT_EQ(rt::nd_count(), nodes) << cmd;
        EXPECT_EQ(num("dirty"), 1) << cmd;
    }
    do_action("demo.ovz_rebuild");
    put_text("modal", "");  // Yes closes the question, then runs what waited
    do_action("unsaved.discard");
    EXPECT_TRUE(host_exists(std::string(kOvz) + "/veskdev.toml"));
    EXPECT_EQ(text("proj_name"), "OrvaneZH");
    // An empty scene needs no question.
    rt::sc_clear();
    rt::put("dirty", 1.0);
    do_action("demo.ovz");
    EXPECT_EQ(text("modal"), "");
    EXPECT_EQ(text("proj_name"), "OrvaneZH");
    EXPECT_EQ(text("status"), "Opened title.vscene");
}

// Tracks the project holds stay; tracks the editor lacks are skipped; the credits are
// copied every time.
TEST_F(DemoTest, AgentMusicCopyRules) {
    ASSERT_TRUE(proj_create("ed/projects", "M", 0, 1280, 720));
    host_write("ed/projects/M/assets/music/the_quiet_spy.wav", "mine");
    host_write("ed/projects/M/assets/music/CREDITS.txt", "old credits");
    ag_music_install();
    EXPECT_EQ(host_read("ed/projects/M/assets/music/spy_running_theme.wav"), "RIFF spy");
    EXPECT_EQ(host_read("ed/projects/M/assets/music/the_quiet_spy.wav"), "mine");
    EXPECT_EQ(host_read("ed/projects/M/assets/music/CREDITS.txt"), "tracks: the demo's composer\n");
    EXPECT_FALSE(host_exists("ed/projects/M/assets/music/covert_action.wav"));
    EXPECT_EQ(ag_music_files().size(), 7u);
}

TEST(AgentMusic, MenuTracks) {
    struct Case {
        std::string_view title, path;
    };
    const Case cases[] = {{"Title", "assets/music/spy_running_theme.wav"},
                          {"Mission complete", "assets/music/dodging_lights.wav"},
                          {"Mission failed", "assets/music/hacking_the_computer.wav"},
                          {"Stage select", "assets/music/the_quiet_spy.wav"},
                          {"title", "assets/music/the_quiet_spy.wav"}};
    for (const Case& c : cases) EXPECT_EQ(ag_menu_music(c.title), c.path) << c.title;
    EXPECT_EQ(ag_music("5"), "assets/music/5.wav");
}

// The agent demo over a folder that exists without a project file: built, then
// renewed by the rebuild file for file.
TEST_F(DemoTest, AgentBuildsOverAFolderWithoutProjectFile) {
    host_write("ed/projects/VeskAgent/notes.txt", "left from before");
    do_action("demo.agent_go");
    EXPECT_EQ(text("status"), "Built the Vesk Agent demo: 3 stages, title, mission select. F5 plays from the title.");
    EXPECT_EQ(text("proj_name"), "VeskAgent");
    EXPECT_EQ(text("proj_title"), "Vesk Agent");
    EXPECT_EQ(text("proj_author"), "VeskDev demo");
    EXPECT_EQ(text("proj_start"), "scenes/title.vscene");
    EXPECT_EQ(list("proj_scenes"),
              (std::vector<std::string>{"scenes/stage1.vscene", "scenes/stage2.vscene", "scenes/stage3.vscene",
                                        "scenes/title.vscene", "scenes/select.vscene", "scenes/difficulty.vscene",
                                        "scenes/complete.vscene", "scenes/failed.vscene"}));
    EXPECT_EQ(scene_files("ed/projects/VeskAgent").size(), 8u);
    EXPECT_EQ(field("name"), "Reservoir");
    EXPECT_EQ(field("path"), "ed/projects/VeskAgent/scenes/stage1.vscene");
    EXPECT_EQ(rt::nd_count(), 179);
    EXPECT_EQ(list("undo").size(), 0u);
    EXPECT_EQ(num("as_stale"), 1);
    EXPECT_EQ(list("recent").at(0), "ed/projects/VeskAgent/veskdev.toml");
    EXPECT_EQ(host_read("ed/projects/VeskAgent/assets/music/the_quiet_spy.wav"), "RIFF quiet");
    EXPECT_EQ(host_read("ed/projects/VeskAgent/assets/music/CREDITS.txt"), "tracks: the demo's composer\n");
    EXPECT_EQ(host_read("ed/projects/VeskAgent/notes.txt"), "left from before");
    const std::string digest = project_digest("ed/projects/VeskAgent");
    EXPECT_EQ(digest, "f3630c38e8acb3a6369b9553e315e02535373940e60e3b2924e082e8e29ca494");
    host_write("ed/projects/VeskAgent/scenes/stage2.vscene", "spoiled");
    do_action("demo.agent_rebuild");
    EXPECT_EQ(project_digest("ed/projects/VeskAgent"), digest);
    // With its project file on disk the open command only opens, at the title.
    host_write("ed/projects/VeskAgent/scenes/stage2.vscene", "spoiled");
    do_action("demo.agent_go");
    EXPECT_EQ(field("name"), "Title");
    EXPECT_EQ(host_read("ed/projects/VeskAgent/scenes/stage2.vscene"), "spoiled");
}
