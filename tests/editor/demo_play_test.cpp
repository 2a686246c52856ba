// The demo projects tried as a new user would: each is built on the writable fake,
// then opened and played. In process, driven frame by frame, a click on the buttons
// where they show leads from the agent's title through the mission select and the
// difficulty to stage 1 with the shooter mode on, and the level demo's title goes on
// the Orvane mode's own input to the hub; PLAY leads from the breakout title to stage 1
// in the breakout mode with a new run begun, and OPEN THE BOOK and the first page's
// button to page 1 in the platformer mode. The veskdev program, run headless in the
// fake's folder on each project, draws the title frames equal to the reviewed PNGs
// under tests/editor/ref/demos/ (VESK_UPDATE_REFS=1 writes them).
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "demo_fixture.h"
#include "editor/app.h"
#include "editor/demos/demos.h"
#include "editor/layout_constants.h"
#include "modes/breakout/rt_brick_keys.h"
#include "gfx/picture.h"
#include "rt/core.h"
#include "rt/raster.h"
#include "rt/rt_game_script.h"
#include "rt/rt_hud.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"

using namespace editor;

namespace {

class DemoPlay : public DemoTest {
protected:
    EditorRun run;

    ~DemoPlay() override { rt::set_user_script(nullptr); }

    void play(std::string_view project) {
        runtime::state_store().clear();
        run = EditorRun{};
        runtime::run_context().args = {"--project", std::string(project), "--play", "--drive", "0,0,0,0"};
        app_start(run);
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) app_frame(run);
    }
    // Presses and releases the pointer on the button of the shown 2-D scene whose text
    // is given, where the game view draws it, then lets the game answer.
    void click(std::string_view button) {
        double row = rt::nd_find_name(rt::text(button));
        ASSERT_GE(row, 0) << button;
        double h = rt::raster().surface_h();
        rt::HudFit fit = rt::hud_fit(0, layout::kContentTop, rt::raster().surface_w(),
                                     h - layout::kContentTop - layout::kStatusBarH);
        rt::HudRect r = rt::hud_rect(row, 0);
        double x = fit.ox + (r.x + r.w / 2) * fit.s, y = fit.oy + (r.y + r.h / 2) * fit.s;
        double f = num("frame");
        drive_at(f + 1, x, y, false);
        drive_at(f + 2, x, y, true);
        drive_at(f + 3, x, y, false);
        frames(6);
    }
    // Presses and lets go of a key as a --drive entry names it, then lets the game answer.
    void key(std::string_view name) {
        double f = num("frame");
        for (auto [at, held] : {std::pair{f + 1, name}, std::pair{f + 3, std::string_view()}}) {
            drive_at(at, 0, 0, false);
            rt::list_push("dv_k", rt::text(held));
        }
        frames(6);
    }
};

// veskdev run headless in the folder; its PNG against the reviewed one.
void expect_title_frame(const std::string& folder, std::string_view project, std::string_view name) {
    // The fixture's stand-in font would leave every text undrawn; without it the
    // editor draws with its built-in one.
    std::filesystem::remove(folder + "/assets/font.ttf");
    const char* build = std::getenv("VESK_BUILD");
    const char* source = std::getenv("VESK_SOURCE");
    ASSERT_TRUE(build && source) << "run through ctest";
    std::string cmd = "cd '" + folder + "' && VESK_HEADLESS=1 '" + std::string(build) +
                      "/veskdev' --size 800x600 --project " + std::string(project) +
                      " --play --drive 0,0,0,0 --shot 40 --name " + std::string(name) + " </dev/null >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::string got_path = folder + "/" + std::string(name) + ".png";
    std::string ref = std::string(source) + "/tests/editor/ref/demos/" + std::string(name) + ".png";
    const char* update = std::getenv("VESK_UPDATE_REFS");
    if (update && std::string(update) == "1") {
        std::ofstream(ref, std::ios::binary) << std::ifstream(got_path, std::ios::binary).rdbuf();
        return;
    }
    gfx::Picture got = gfx::decode_png(read(got_path)), want = gfx::decode_png(read(ref));
    ASSERT_FALSE(got.failed) << got_path;
    ASSERT_FALSE(want.failed) << "no reference " << ref << " (VESK_UPDATE_REFS=1 writes it)";
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    uint64_t differ = 0;
    for (uint64_t y = 0; y < got.height; y++)
        for (uint64_t x = 0; x < got.width; x++) differ += (got.at(x, y) & 0xFFFFFF) != (want.at(x, y) & 0xFFFFFF);
    EXPECT_EQ(differ, 0u) << "pixels of " << got_path << " differ from " << ref;
}

}  // namespace

TEST_F(DemoPlay, AgentFromPressStartToStageOne) {
    ASSERT_TRUE(demo_agent_build());
    expect_title_frame(folder.host_path("ed"), "projects/VeskAgent", "agent_title");
    play("ed/projects/VeskAgent");
    frames(3);
    ASSERT_EQ(text("game_scene"), "scenes/title.vscene");
    click("PRESS START");
    ASSERT_EQ(text("game_scene"), "scenes/select.vscene");
    click("1.  Reservoir");
    ASSERT_EQ(text("game_scene"), "scenes/difficulty.vscene");
    EXPECT_EQ(text("gs_stagename"), "1.  Reservoir");
    click("Agent");
    EXPECT_EQ(text("game_scene"), "scenes/stage1.vscene");
    EXPECT_EQ(num("fps_on"), 1);
    EXPECT_EQ(rt::display(rt::sc_get("name", rt::text(""))), "Reservoir");
}

TEST_F(DemoPlay, LevelDemoTitleGoesToTheHub) {
    host_write("ed/projects/OrvaneZH/assets/levels/level00.vtm", "vtm stand-in");
    ASSERT_TRUE(demo_ovz_build());
    expect_title_frame(folder.host_path("ed"), "projects/OrvaneZH", "ovz_title");
    play("ed/projects/OrvaneZH");
    frames(40);
    ASSERT_EQ(text("game_scene"), "scenes/title.vscene");
    EXPECT_EQ(num("ov_on"), 1);
    rt::list_push("dv_f", rt::num(num("frame") + 1));
    rt::list_push("dv_x", rt::num(0));
    rt::list_push("dv_y", rt::num(0));
    rt::list_push("dv_d", rt::num(0));
    rt::list_push("dv_k", rt::text("space"));
    frames(120);
    EXPECT_EQ(text("game_scene"), "scenes/hub.vscene");
    EXPECT_EQ(num("ov_on"), 1);
}

TEST_F(DemoPlay, BreakerFromTheTitleToStageOne) {
    ASSERT_TRUE(demo_breaker_build());
    expect_title_frame(folder.host_path("ed"), "projects/VeskBreaker", "breaker_title");
    play("ed/projects/VeskBreaker");
    frames(3);
    ASSERT_EQ(text("game_scene"), "scenes/title.vscene");
    click("PLAY");
    EXPECT_EQ(text("game_scene"), "scenes/stage1.vscene");
    EXPECT_TRUE(rt::mode_on(rt::Mode::brick));
    EXPECT_EQ(num(modes::keys::gv_newrun), 0);  // the mode took the new run
    EXPECT_EQ(rt::display(rt::sc_get("name", rt::text(""))), "Prism Garden");
}

TEST_F(DemoPlay, PictureBookFromTheTitleToPageOne) {
    runtime::run_context().rand_state = 7;
    ASSERT_TRUE(demo_story_build());
    expect_title_frame(folder.host_path("ed"), "projects/PobiStory", "story_title");
    play("ed/projects/PobiStory");
    frames(3);
    ASSERT_EQ(text("game_scene"), "scenes/title.vscene");
    click("OPEN THE BOOK");
    ASSERT_EQ(text("game_scene"), "scenes/pages.vscene");
    EXPECT_FALSE(rt::mode_on(rt::Mode::story));
    click("1   Marshmallow Meadow");
    EXPECT_EQ(text("game_scene"), "scenes/page1.vscene");
    EXPECT_TRUE(rt::mode_on(rt::Mode::story));
}

// Keys alone through the picture book's menus: every confirm key opens the book from
// the title, then the page list's first page. The title's button and the list's second
// row share an id, so a selection kept from the title would start page 2.
TEST_F(DemoPlay, PictureBookMenusByEachConfirmKey) {
    ASSERT_TRUE(demo_story_build());
    for (std::string_view name : {"return", "enter", "space"}) {
        play("ed/projects/PobiStory");
        frames(3);
        ASSERT_EQ(text("game_scene"), "scenes/title.vscene") << name;
        key(name);
        ASSERT_EQ(text("game_scene"), "scenes/pages.vscene") << name;
        key(name);
        EXPECT_EQ(text("game_scene"), "scenes/page1.vscene") << name;
    }
}
