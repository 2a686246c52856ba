// Both demos built whole on the writable fake from an editor installation with a few
// sound files of every sort: what the project holds and keeps, the audio copy rules,
// and a digest of the project file and every scene (the scenery seed set first). On
// the default platform nothing can be created, and a project the card holds opens.
#include "demo_fixture.h"
#include "demo_nodes.h"
#include "editor/commands.h"
#include "editor/demos/breaker.h"
#include "editor/demos/demos.h"
#include "editor/editor_keys.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"

using namespace editor;
using namespace demo_test;

namespace {

constexpr std::string_view kBreaker = "ed/projects/VeskBreaker";
constexpr std::string_view kStory = "ed/projects/PobiStory";
constexpr uint64_t kSeed = 0x5eed;

// Renewed only after the built scenes have been looked over.
constexpr std::string_view kBreakerDigest = "705a68496ea68a791037b28a404b302ff91ddaabd62a22aa8ebfc19928d52fd7";
constexpr std::string_view kStoryDigest = "1b76a580ae01ca3e205286d8783907af6bf314a8ef6d8ca276029623a6485612";

class DemoBuildTest : public DemoTest {
protected:
    DemoBuildTest() {
        for (std::string_view set : {"breaker", "story"}) {
            std::string sfx = "ed/assets/sfx/" + std::string(set) + "/";
            std::string music = "ed/assets/music/" + std::string(set) + "/";
            host_write(sfx + "a.WAV", "RIFF a");
            host_write(sfx + "b.wav", "RIFF b");
            host_write(sfx + "c.ogg", "OggS");
            host_write(sfx + "noext", "x");
            host_write(sfx + "d.wav/inner.wav", "RIFF inner");
            host_write(music + "stage1.wav", "RIFF track");
            host_write(music + "stage1.beats", "0.5\n1.0\n");
            host_write(music + "CREDITS.txt", "credits\n");
            host_write(music + "theme.ogg", "OggS");
        }
    }
    void build(std::string_view command) {
        runtime::run_context().rand_state = kSeed;
        do_action(command);
    }
    std::string host_file(std::string_view project, std::string_view rel) {
        return host_read(std::string(project) + "/" + std::string(rel));
    }
};

TEST_F(DemoBuildTest, VeskBreaker) {
    build("demo.breaker_go");
    EXPECT_EQ(text("status"), "Built the Vesk Breaker demo: 5 stages, title, stage select. F5 plays from the title.");
    EXPECT_EQ(text("proj_root"), kBreaker);
    EXPECT_EQ(text("proj_name"), "VeskBreaker");
    EXPECT_EQ(text("proj_title"), "Vesk Breaker");
    EXPECT_EQ(text("proj_author"), "VeskDev demo");
    EXPECT_EQ(text("proj_start"), "scenes/title.vscene");
    EXPECT_EQ(list("proj_scenes"),
              (std::vector<std::string>{"scenes/stage1.vscene", "scenes/stage2.vscene", "scenes/stage3.vscene",
                                        "scenes/stage4.vscene", "scenes/stage5.vscene", "scenes/title.vscene",
                                        "scenes/select.vscene", "scenes/gameover.vscene", "scenes/victory.vscene"}));
    EXPECT_EQ(scene_files(kBreaker),
              (std::vector<std::string>{"gameover.vscene", "select.vscene", "stage1.vscene", "stage2.vscene",
                                        "stage3.vscene", "stage4.vscene", "stage5.vscene", "title.vscene",
                                        "victory.vscene"}));
    // Stage 1 is open and clean.
    EXPECT_EQ(field("name"), "Prism Garden");
    EXPECT_EQ(field("path"), std::string(kBreaker) + "/scenes/stage1.vscene");
    EXPECT_EQ(rt::nd_count(), 140);
    EXPECT_EQ(num("dirty"), 0);
    EXPECT_EQ(rt::list_len(keys::undo), 0);
    EXPECT_EQ(list("recent").at(0), std::string(kBreaker) + "/veskdev.toml");
    EXPECT_TRUE(host_exists(std::string(kBreaker) + "/main.vesk"));
    // The stages keep the last stage's view; the menus were saved with it too.
    ASSERT_TRUE(open_scene(std::string(kBreaker) + "/scenes/victory.vscene"));
    EXPECT_EQ(field("camzd"), "17");
    EXPECT_EQ(project_digest(kBreaker), kBreakerDigest);

    // Audio: the listed extensions in any case, files only.
    for (std::string_view f : {"assets/sfx/a.WAV", "assets/sfx/b.wav", "assets/music/stage1.wav",
                               "assets/music/stage1.beats", "assets/music/CREDITS.txt"})
        EXPECT_TRUE(host_exists(std::string(kBreaker) + "/" + std::string(f))) << f;
    for (std::string_view f : {"assets/sfx/c.ogg", "assets/sfx/noext", "assets/sfx/d.wav", "assets/music/theme.ogg"})
        EXPECT_FALSE(host_exists(std::string(kBreaker) + "/" + std::string(f))) << f;

    // A rebuild keeps the tracks the project holds and takes the beat files and notes anew.
    host_write(std::string(kBreaker) + "/assets/sfx/b.wav", "mine");
    host_write(std::string(kBreaker) + "/assets/music/stage1.wav", "my track");
    host_write(std::string(kBreaker) + "/assets/music/stage1.beats", "old");
    host_write(std::string(kBreaker) + "/assets/music/CREDITS.txt", "old");
    build("demo.breaker_rebuild");
    EXPECT_EQ(host_file(kBreaker, "assets/sfx/b.wav"), "mine");
    EXPECT_EQ(host_file(kBreaker, "assets/music/stage1.wav"), "my track");
    EXPECT_EQ(host_file(kBreaker, "assets/music/stage1.beats"), "0.5\n1.0\n");
    EXPECT_EQ(host_file(kBreaker, "assets/music/CREDITS.txt"), "credits\n");
    EXPECT_EQ(project_digest(kBreaker), kBreakerDigest);

    // With its project file on disk the open only opens, at the title.
    build("demo.breaker_go");
    EXPECT_EQ(text("status"), "Opened title.vscene");
    EXPECT_EQ(field("name"), "Title");
}

TEST_F(DemoBuildTest, PobisPictureBook) {
    build("demo.story_go");
    EXPECT_EQ(text("status"), "Built Pobi's Picture Book: 4 pages, title, page select. F5 plays from the title.");
    EXPECT_EQ(text("proj_name"), "PobiStory");
    EXPECT_EQ(text("proj_title"), "Pobi's Picture Book");
    EXPECT_EQ(text("proj_author"), "VeskDev demo");
    EXPECT_EQ(text("proj_start"), "scenes/title.vscene");
    EXPECT_EQ(list("proj_scenes"),
              (std::vector<std::string>{"scenes/page1.vscene", "scenes/page2.vscene", "scenes/page3.vscene",
                                        "scenes/page4.vscene", "scenes/title.vscene", "scenes/pages.vscene",
                                        "scenes/cleared.vscene"}));
    EXPECT_EQ(field("name"), "Marshmallow Meadow");
    EXPECT_EQ(field("path"), std::string(kStory) + "/scenes/page1.vscene");
    EXPECT_EQ(field("camzd"), "22");
    EXPECT_EQ(num("dirty"), 0);
    EXPECT_NE(host_read(std::string(kStory) + "/veskdev.toml").find("title=Pobi's Picture Book\n"), std::string::npos);
    EXPECT_EQ(project_digest(kStory), kStoryDigest);
    // The sound effects arrive although the new project had no folder for them.
    EXPECT_EQ(host_file(kStory, "assets/sfx/a.WAV"), "RIFF a");
    EXPECT_EQ(host_file(kStory, "assets/sfx/b.wav"), "RIFF b");
    EXPECT_FALSE(host_exists(std::string(kStory) + "/assets/sfx/c.ogg"));
    EXPECT_FALSE(host_exists(std::string(kStory) + "/assets/sfx/d.wav"));
    EXPECT_EQ(host_file(kStory, "assets/music/stage1.beats"), "0.5\n1.0\n");
    EXPECT_FALSE(host_exists(std::string(kStory) + "/assets/music/theme.ogg"));

    // The scenery goes on from where rand stands: a second build in one run differs,
    // the same seed gives the same book.
    do_action("demo.story_rebuild");
    EXPECT_NE(project_digest(kStory), kStoryDigest);
    build("demo.story_rebuild");
    EXPECT_EQ(project_digest(kStory), kStoryDigest);
}

TEST_F(DemoTest, CopyDirRules) {
    host_write("src/a.WAV", "A");
    host_write("src/b.wav", "B");
    host_write("src/c.ogg", "C");
    host_write("src/d.wav/x", "D");
    host_write("src/nodot", "N");
    host_write("src/e.beats", "E");
    host_write("src/f.TXT", "F");
    host_write("dst/b.wav", "kept");
    host_write("dst/e.beats", "old");
    host_write("dst/f.TXT", "old");
    auto exts = [](std::initializer_list<std::string_view> e) {
        rt::Value out = rt::list_new();
        for (std::string_view s : e) out = rt::list_append(out, rt::text(s));
        return out;
    };
    bkd_copy_dir("src", "dst", exts({"wav", "beats", "txt"}));
    EXPECT_EQ(host_read("dst/a.WAV"), "A");
    EXPECT_EQ(host_read("dst/b.wav"), "kept");
    EXPECT_EQ(host_read("dst/e.beats"), "E");
    EXPECT_EQ(host_read("dst/f.TXT"), "F");
    EXPECT_FALSE(host_exists("dst/c.ogg"));
    EXPECT_FALSE(host_exists("dst/d.wav"));
    EXPECT_FALSE(host_exists("dst/nodot"));
    bkd_copy_dir("src", "dst", exts({""}));  // no dot: the extension ""
    EXPECT_EQ(host_read("dst/nodot"), "N");
    EXPECT_FALSE(host_exists("dst/c.ogg"));
    bkd_copy_dir("missing", "dst2", exts({"wav"}));
    bkd_copy_dir("empty", "dst2", exts({"wav"}));
    EXPECT_FALSE(host_exists("dst2"));
}

// The image: nothing can be created, so the opens and the rebuilds stop at the project
// folder with the open project and scene as they were; a project the card holds opens.
TEST_F(DemoBuildTest, OnTheImage) {
    build("demo.breaker_go");
    build("demo.story_go");
    rt::set_platform(nullptr);
    struct Case {
        std::string_view command, status;
    };
    const Case cases[] = {
        {"demo.breaker_rebuild_go", "Could not create ed/projects/VeskBreaker"},
        {"demo.story_rebuild_go", "Could not create ed/projects/PobiStory"},
        {"demo.breaker_go", "Could not create other/projects/VeskBreaker"},
        {"demo.story_go", "Could not create other/projects/PobiStory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command));
        put_text("app_root", c.status.find("other") != std::string::npos ? "other" : "ed");
        put_text("proj_root", "mine");
        put_text("proj_name", "Mine");
        new_scene("2d");
        std::string before = rt::sc_serialize();
        do_action(c.command);
        EXPECT_EQ(text("status"), c.status);
        EXPECT_EQ(text("proj_root"), "mine");
        EXPECT_EQ(text("proj_name"), "Mine");
        EXPECT_EQ(rt::sc_serialize(), before);
    }
    EXPECT_FALSE(host_exists("other"));
    put_text("app_root", "ed");
    for (std::string_view command : {"demo.breaker_go", "demo.story_go"}) {
        do_action(command);
        EXPECT_EQ(text("status"), "Opened title.vscene") << command;
        EXPECT_EQ(field("name"), "Title") << command;
    }
    EXPECT_EQ(text("proj_name"), "PobiStory");
}

}  // namespace
