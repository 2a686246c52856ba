/*
 * Checks the game's state around a run: variable access, path resolution, the reset at set-up,
 * command-line options, and boot and shutdown. Set-up first resets a table of store keys; only
 * when game_embedded is 0 does it go on to the options, window, font and project root. The fixture
 * starts out embedded, so tests of the standalone part clear that key before calling
 * game_setup_common. Results are read back from the store by key name, which ties these tests to
 * the key spelling.
 */
#include <string>

#include "game_fixture.h"
#include "runtime/window.h"

using namespace runtime;

namespace {

using namespace rt;

TEST_F(GameTest, AccessorsBeforeAnySetUp) {
    EXPECT_EQ(game_quit(), 0);
    EXPECT_EQ(game_time(), 0);
    EXPECT_EQ(game_dt(), 0.016);
    EXPECT_EQ(display(game_var("never")), "0");
    // A numeric name becomes part of the key in its display form, so 3 is stored as "gv_3",
    // without a decimal part, and 2.5 as "gv_2.5".
    game_set(num(3), num(5));
    EXPECT_EQ(n("gv_3"), 5);
    game_set(num(2.5), text("x"));
    EXPECT_EQ(str("gv_2.5"), "x");
    EXPECT_EQ(node_key(keys::midin_, num(12)), "midin_12");
}

TEST_F(GameTest, PathResolution) {
    struct Case {
        const char* root;
        const char* path;
        const char* want;
    };
    // Absolute paths come back untouched, backslashes included. A path already under the root is
    // not prefixed again: "game" with "game\a.vscene" gives "game/a.vscene". Joining to a root
    // without a final slash turns backslashes into slashes, whereas "/p/" keeps the one inside
    // "scenes\lvl.vscene".
    const Case cases[] = {
        {"/p", "", ""},
        {"", "scenes\\lvl.vscene", "scenes\\lvl.vscene"},
        {"/p", "scenes\\lvl.vscene", "/p/scenes/lvl.vscene"},
        {"/p", "C:\\g\\a.vscene", "C:\\g\\a.vscene"},
        {"/p", "/x/a.vscene", "/x/a.vscene"},
        {"/p/", "scenes\\lvl.vscene", "/p/scenes\\lvl.vscene"},
        {"game", "game\\a.vscene", "game/a.vscene"},
        {"game", "game", "game"},
        {"game/", "game/a.vscene", "game/a.vscene"},
        {"g", ":", "g/:"},   // one character: not absolute
        {"g", "d:", "d:"},   // two, ending in ":": absolute
        // A root is a whole part: "gameplay" is not under "game".
        {"game", "gameplay/x", "game/gameplay/x"},
        {"game", "gameplay\\x", "game/gameplay/x"},
    };
    for (const Case& c : cases) {
        put(keys::proj_root.name, text(c.root));
        EXPECT_EQ(game_path(c.path), c.want) << c.root << " + " << c.path;
    }
}

TEST_F(GameTest, SetUpResetsInTableOrderAndStopsInsideTheEditor) {
    // Stale values go in first, so that a key the set-up forgets to reset shows up below.
    put("game_quit", 1.0);
    put("game_t", 9.0);
    put("game_msg", text("old"));
    list_push(keys::game_stack, text("a"));
    // The speaker has no row in the reset table and therefore survives, as the check below
    // expects.
    put("game_say_speaker", text("kept"));
    put("game_frames", 7.0);
    put("font", 3.0);
    // game_now takes the input clock's current value rather than 0.
    input_.clock = 42.5;
    game_setup_common(text("Title"), 320, 200);
    EXPECT_EQ(n("game_quit"), 0);
    EXPECT_EQ(n("game_t"), 0);
    EXPECT_EQ(n("game_now"), 42.5);
    EXPECT_EQ(str("game_title"), "Title");
    EXPECT_EQ(str("game_msg"), "");
    EXPECT_EQ(list_len(keys::game_stack), 0);
    EXPECT_EQ(str("game_hud"), "");
    EXPECT_EQ(str("game_say_speaker"), "kept");
    // Inside the editor: no window, font, root or frame count.
    EXPECT_EQ(n("game_frames"), 7);
    EXPECT_EQ(n("font"), 3);
    EXPECT_EQ(str("proj_root"), "gamefix");
    EXPECT_EQ(run_context().window.surface.width, 0u);

    // The order of the reset is the contract's.
    std::vector<std::string> written;
    // Reads the table itself, not the writes, so adding, removing or moving a row in kGameResets
    // needs the same change in this list.
    for (const keys::GameResetRow& row : keys::kGameResets) written.emplace_back(row.key);
    EXPECT_EQ(written, (std::vector<std::string>{"game_music_cur", "game_quit", "game_t", "game_now",
                                                 "game_scene_t", "game_title", "game_say_until",
                                                 "game_say_text", "game_msg", "game_stack",
                                                 "game_cut_return", "game_hud", "game_bg"}));
}

// One set of arguments with the window size and the option keys expected from it.
struct CommandLine {
    std::vector<std::string> args;
    double w, h;
    const char* shot_at;  // display text, "<unset>" when not written
    const char* override_scene;
    const char* autoplay;
    const char* shots;
};

class GameCommandLine : public GameTest, public ::testing::WithParamInterface<CommandLine> {};

TEST_P(GameCommandLine, OptionsAndWindowSize) {
    const CommandLine& c = GetParam();
    // Options are read only in standalone mode, so the fixture's embedded flag has to be cleared
    // first.
    put(keys::game_embedded, 0.0);
    put("font", 0.0);  // no font load here
    // The scan begins at the first argument: most rows have no program name in front, and their
    // leading option still counts.
    run_context().args = c.args;
    game_setup_common(text("T"), 640, 480);
    EXPECT_EQ(str("game_shot_at"), c.shot_at);
    EXPECT_EQ(str("game_start_override"), c.override_scene);
    EXPECT_EQ(str("game_autoplay"), c.autoplay);
    EXPECT_EQ(str("game_shots"), c.shots);
    EXPECT_EQ(n("game_frames"), 0);
    ScreenArea area = screen_area();
    // Where a framebuffer exists the window need not have the asked size, so the size is checked
    // only without one.
    if (area.width == 0) {  // no framebuffer: the window has the asked size
        EXPECT_EQ(run_context().window.surface.width, c.w);
        EXPECT_EQ(run_context().window.surface.height, c.h);
    }
}

// A size needs a lower-case "x" and two numbers, otherwise 640 by 480 stays; the last valid one
// wins, and "100x50x9" is read as 100 by 50. A shot time that is no number becomes 0, and an
// option at the end without its value is ignored. "--scene --autoplay" stores "--autoplay" as the
// scene and switches autoplay on as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameCommandLine,
    ::testing::Values(
        CommandLine{{"game", "--size", "1024x768"}, 1024, 768, "<unset>", "<unset>", "<unset>", "<unset>"},
        CommandLine{{"--size", "1024"}, 640, 480, "<unset>", "<unset>", "<unset>", "<unset>"},
        CommandLine{{"--size", "1024X768"}, 640, 480, "<unset>", "<unset>", "<unset>", "<unset>"},
        CommandLine{{"--size", "300x200", "--size", "100x50x9"}, 100, 50, "<unset>", "<unset>", "<unset>", "<unset>"},
        CommandLine{{"--scene", "--autoplay"}, 640, 480, "<unset>", "--autoplay", "1", "<unset>"},
        CommandLine{{"--shot", "12", "--shots", "3,5", "--autoplay"}, 640, 480, "12", "<unset>", "1", "3,5"},
        CommandLine{{"--shot", "abc"}, 640, 480, "0", "<unset>", "<unset>", "<unset>"},
        CommandLine{{"--shot"}, 640, 480, "<unset>", "<unset>", "<unset>", "<unset>"},
        // A value that is itself an option's name takes effect as that option too.
        CommandLine{{"--shots", "--shot", "7"}, 640, 480, "7", "<unset>", "<unset>", "--shot"}));

TEST_F(GameTest, StandaloneSetUpLoadsTheFontAndFixesTheRoot) {
    // The built-in files must be in the table before set-up, which looks for the font there.
    embedded_add_builtin_assets();
    put(keys::game_embedded, 0.0);
    put(keys::proj_root.name, text(""));
    // This folder becomes the project root because none is set.
    ctx_.folder = "/home/user/game";
    game_setup_common(text("T"), 64, 48);
    // "assets/fonts/ui.ttf" is not in the image; "assets/font.ttf" is.
    EXPECT_GE(n("font"), 0);
    EXPECT_EQ(str("proj_root"), "/home/user/game");
    double handle = n("font");
    // A second set-up keeps the font handle it finds and leaves a root that is already set alone,
    // even though the folder differs.
    put(keys::proj_root.name, text("kept"));
    game_setup_common(text("T"), 64, 48);
    EXPECT_EQ(n("font"), handle);
    EXPECT_EQ(str("proj_root"), "kept");
}

TEST_F(GameTest, BootStartsTheSceneAndShutdownEnds) {
    put(keys::game_start_override, text("scenes/open.vscene"));
    EXPECT_TRUE(game_boot("scenes/level.vscene", text("T"), 64, 48));  // embedded: override ignored
    EXPECT_EQ(str("game_scene"), "scenes/level.vscene");
    // The reset clears game_hud, so this value comes from starting the scene afterwards.
    EXPECT_EQ(str("game_hud"), "scenes/overlay.vscene");

    put(keys::game_quit, 1.0);
    // A failed boot still runs the reset but starts nothing: game_scene, which is not in the reset
    // table, keeps the previous path.
    EXPECT_FALSE(game_boot("scenes/missing.vscene", text("T"), 64, 48));
    EXPECT_EQ(str("game_msg"), "Scene not found: scenes/missing.vscene");
    EXPECT_EQ(n("game_quit"), 0);  // reset all the same
    EXPECT_EQ(str("game_scene"), "scenes/level.vscene");

    // Booting from text replaces the scene's contents, but there is no path to record, so
    // game_scene stays as it was.
    game_boot_text(gamefix::kOpen, text("T"), 64, 48);
    EXPECT_EQ(display(sc_get("name", empty_text())), "Open");
    EXPECT_EQ(str("game_scene"), "scenes/level.vscene");
    EXPECT_EQ(list_len(keys::game_stack), 0);

    // The second round shows that shutdown can be called again after the game has already quit,
    // and clears the music key once more.
    for (int i = 0; i < 2; i++) {
        put(keys::game_music_cur, text("x"));
        game_shutdown();
        EXPECT_EQ(str("game_music_cur"), "");
        EXPECT_EQ(n("game_quit"), 1);
    }
}

}  // namespace
