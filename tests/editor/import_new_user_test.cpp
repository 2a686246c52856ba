// The importer tried as a new user would: both imports on the writable fake with the
// editor's own folder as the fake's root, then the editor started there as veskdev
// starts it (`--project projects/Orvane`, headless, driven so that every frame is a
// step of 1/60 s). The Orvane title shows in the editor; in play mode "press start"
// opens the menu, "new game" the intro, whose end event leads into its next scene and
// only that one; the generic title's "Gallery" opens the gallery. Frames are compared
// with reviewed PNGs under tests/editor/ref/new_user/ (VESK_UPDATE_REFS=1 writes them).
#include "editor/app.h"
#include "editor/editor_keys.h"
#include "editor/import/import.h"
#include "import_fixture.h"
#include "rt/rt_game_script.h"
#include "rt/rt_scene.h"
#include "tests/rt/png_reference.h"

using namespace editor;

namespace {

constexpr const char* kRefs = "tests/editor/ref/new_user/";
// Clicks in the default host window (1228 x 690): "press start" at frame 40, "new game"
// in the menu at frame 90; the Kart title's "Gallery" at frame 30.
constexpr std::string_view kOrvaneDrive = "0,613,556,0;40,613,556,1;41,613,556,0;90,613,302,0;91,613,302,1;92,613,302,0";
constexpr std::string_view kKartDrive = "0,315,358,0;30,315,358,1;31,315,358,0";

class NewUserTest : public ImportFolderTest {
protected:
    EditorRun run;

    NewUserTest() {
        put_text(keys::app_root, "");
        orvane_game();
        kart_game();
        import_game(kOrvaneGame);
        import_game("games/Kart");
    }
    ~NewUserTest() override { rt::set_user_script(nullptr); }

    // A fresh store, then the editor's start-up with these arguments.
    void start(std::vector<std::string> args) {
        runtime::state_store().clear();
        run = EditorRun{};
        runtime::run_context().args = std::move(args);
        app_start(run);
    }
    // Frames up to frame `f` (counted from 0), the scene played at each switch noted.
    void to_frame(int f, std::vector<std::string>& scenes) {
        for (; run.frames <= f;) {
            app_frame(run);
            std::string s = text("game_scene");
            if (scenes.empty() || scenes.back() != s) scenes.push_back(s);
        }
    }
    void expect_frame(const std::string& name) { expect_matches_reference(runtime::run_context().window.surface, name, kRefs); }
};

}  // namespace

TEST_F(NewUserTest, OrvaneTitleMenuAndTheIntroIntoItsNextScene) {
    ASSERT_EQ(text("status"), "Imported Kart: 12 models in the gallery, assets indexed, run_original.bat written");
    start({"--project", "projects/Orvane", "--drive", "0,0,0,0"});
    std::vector<std::string> scenes;
    to_frame(3, scenes);
    EXPECT_EQ(text("proj_title"), "Orvane - VeskDev Edition");
    EXPECT_EQ(rt::display(rt::sc_get("path", rt::text(""))), "projects/Orvane/scenes/title.vscene");
    expect_frame("orvane_title.png");

    start({"--project", "projects/Orvane", "--play", "--drive", std::string(kOrvaneDrive)});
    scenes.clear();
    to_frame(600, scenes);  // the Queen's line of the intro
    EXPECT_EQ(scenes, (std::vector<std::string>{"scenes/title.vscene", "scenes/menu.vscene", "scenes/intro.vscene"}));
    expect_frame("orvane_intro.png");
    // The intro's 12.525 s from frame 91 end at frame 843: its end event leads into the
    // prelude, which plays its first line.
    to_frame(960, scenes);
    EXPECT_EQ(scenes.back(), "scenes/post_level1.vscene");
    EXPECT_EQ(scenes.size(), 4u);
    expect_frame("orvane_prelude.png");
}

TEST_F(NewUserTest, GenericTitleGalleryOpensTheGallery) {
    start({"--project", "projects/Kart", "--play", "--drive", std::string(kKartDrive)});
    std::vector<std::string> scenes;
    to_frame(29, scenes);
    expect_frame("kart_title.png");
    to_frame(60, scenes);
    EXPECT_EQ(scenes, (std::vector<std::string>{"scenes/title.vscene", "scenes/gallery.vscene"}));
    expect_frame("kart_gallery.png");
}
