// Driven play (--play with --drive): every frame is one step of 1/60 s, rand starts
// from its seed, held keys and the scripted pointer reach the game as live input does.
// The project is the drive fixture of the image's play self-test, copied into a
// temporary folder.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/app.h"
#include "editor_fixture.h"
#include "rt/core.h"
#include "rt/input_source.h"
#include "rt/rt_game.h"
#include "rt/rt_game_script.h"
#include "rt/rt_scene.h"
#include "runtime/builtins.h"

using namespace host;
using namespace editor;

namespace {

class DrivePlay : public FolderEditorTest {
protected:
    EditorRun run;

    DrivePlay() {
        const char* source = std::getenv("VESK_SOURCE");
        if (!source) {
            ADD_FAILURE() << "VESK_SOURCE is unset: run through ctest";
            return;
        }
        std::filesystem::path from = std::filesystem::path(source) / "tests/editor/play_fixture/drive";
        for (const auto& e : std::filesystem::recursive_directory_iterator(from)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            host_write("drive/" + std::filesystem::relative(e.path(), from).string(), bytes.str());
        }
    }
    ~DrivePlay() override { rt::set_user_script(nullptr); }

    // A fresh store, then start-up with the project played under the drive given.
    void start(std::string_view drive, std::vector<std::string> more = {}) {
        runtime::state_store().clear();
        run = EditorRun{};
        std::vector<std::string> args = {"--project", "drive", "--play", "--drive", std::string(drive)};
        args.insert(args.end(), more.begin(), more.end());
        runtime::run_context().args = args;
        app_start(run);
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) app_frame(run);
    }
    static double col(std::string_view name, std::string_view column) {
        return rt::to_num(rt::nd_get(rt::nd_find_name(rt::text(name)), column));
    }
};

TEST_F(DrivePlay, EveryFrameIsOneStepOfASixtiethAndTheCutsceneEndsOnTime) {
    start("0,0,0,0");
    frames(1);
    EXPECT_EQ(text("game_scene"), "scenes/intro.vcut");
    frames(29);
    // 30 steps: the cutscene's half second is over at the next frame's update.
    EXPECT_NEAR(num("game_t"), 29.0 / 60, 1e-12);  // the first frame has no step yet
    EXPECT_NEAR(num("dt"), 1.0 / 60, 1e-12);
    frames(2);
    EXPECT_EQ(text("game_scene"), "scenes/level.vscene");
    EXPECT_NEAR(rt::input_source().time_now(), num("frame") / 60, 0);
}

TEST_F(DrivePlay, HeldKeysWalkThePlayerTheDistanceOfTheirFrames) {
    // In the level from frame 40; "w" held for frames 60 to 89, then "w+d" for 30 more.
    start("0,0,0,0;60,0,0,0,w;90,0,0,0,w+d;120,0,0,0,");
    frames(60);
    double x0 = col("Hero", "px"), z0 = col("Hero", "pz");
    frames(30);
    double x1 = col("Hero", "px"), z1 = col("Hero", "pz");
    EXPECT_NEAR(x1, x0, 1e-12);
    EXPECT_NEAR(z1 - z0, 6 * 30.0 / 60, 1e-9);  // forward at the actor's speed 6
    frames(30);
    double x2 = col("Hero", "px"), z2 = col("Hero", "pz");
    EXPECT_NEAR(std::hypot(x2 - x1, z2 - z1), 6 * 30.0 / 60, 1e-9);  // the diagonal is normalised
    EXPECT_NEAR(x2 - x1, z2 - z1, 1e-9);
    frames(10);
    EXPECT_NEAR(col("Hero", "px"), x2, 1e-12);  // the empty field let the keys go
    EXPECT_NEAR(col("Hero", "pz"), z2, 1e-12);
}

TEST_F(DrivePlay, KeysPressOnTheFrameTheyJoinAndAliasesHoldAsOnAKeyboard) {
    start("0,0,0,0;5,0,0,0,space+lctrl;8,0,0,0,lctrl");
    rt::InputSource& in = rt::input_source();
    struct Seen {
        bool space_down, space_pressed, ctrl_down, rctrl_down;
    };
    std::vector<Seen> seen;
    for (int f = 0; f < 10; f++) {
        frames(1);
        seen.push_back({in.key_down("space"), in.key_pressed("space"), in.key_down("ctrl"), in.key_down("rctrl")});
    }
    for (int f = 0; f < 10; f++) {
        SCOPED_TRACE(f);
        EXPECT_EQ(seen[f].space_down, f >= 5 && f < 8);
        EXPECT_EQ(seen[f].space_pressed, f == 5);
        EXPECT_EQ(seen[f].ctrl_down, f >= 5);
        EXPECT_FALSE(seen[f].rctrl_down);
    }
    EXPECT_EQ(num("ctrl"), 1);  // the toolkit's modifier flag too
}

// Enter is typed, as on stdin: down and pressed in its entry's frame only, so each
// entry that names it is one Enter, also with no entry letting it go in between; the
// keys held beside it stay held.
TEST_F(DrivePlay, EveryEntryNamingEnterIsOneEnter) {
    for (std::string_view name : {"return", "enter", "RETURN"}) {
        SCOPED_TRACE(name);
        std::string n(name);
        start("0,0,0,0;5,0,0,0," + n + "+w;6,0,0,0;8,0,0,0," + n + ";9,0,0,0," + n);
        rt::InputSource& in = rt::input_source();
        std::string pressed, down, w;
        for (int f = 0; f < 11; f++) {
            frames(1);
            pressed += in.key_pressed("enter") ? '1' : '.';
            down += in.key_down("return") ? '1' : '.';
            w += in.key_down("w") ? '1' : '.';
        }
        EXPECT_EQ(pressed, ".....1..11.");
        EXPECT_EQ(down, ".....1..11.");
        EXPECT_EQ(w, ".....111...");
    }
}

TEST_F(DrivePlay, ScriptedPointerMovesMouseDeltasAndOnePressIsOneClick) {
    start("0,100,100,0;50,112,95,0;52,112,95,1;53,112,95,0");
    frames(51);  // frames 0 to 50: the entry of frame 50 moved the pointer
    EXPECT_EQ(rt::mouse_dx(), 12);
    EXPECT_EQ(rt::mouse_dy(), -5);
    frames(1);
    EXPECT_EQ(rt::mouse_dx(), 0);
    int presses = 0, releases = 0, down = 0;
    for (int f = 0; f < 5; f++) {
        frames(1);
        presses += rt::u_pressed();
        releases += rt::u_released();
        down += rt::input_source().mouse_down(0);
    }
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(down, 1);
}

TEST_F(DrivePlay, AutoplayReachesTheGame) {
    start("0,0,0,0");
    EXPECT_EQ(num("game_autoplay"), -12345);
    start("0,0,0,0", {"--autoplay"});
    frames(1);
    EXPECT_EQ(num("game_autoplay"), 1);
    EXPECT_EQ(num("playing"), 1);
}

// A node placed by rand each frame: another seed moves it and nothing else.
runtime::Value place_by_rand(const runtime::Value& script, const runtime::Value& hook, double row, double,
                             const runtime::Value&) {
    if (rt::display(script) == "wander" && rt::display(hook) == "update")
        rt::nd_set(row, "px", rt::num(runtime::next_rand() * 10));
    return rt::num(0);
}

TEST_F(DrivePlay, AnotherSeedMovesTheRandPlacedNodeAndNothingElse) {
    std::string level = host_read("drive/scenes/level.vscene");
    host_write("drive/scenes/level.vscene", level + "node|id=7|kind=box|name=Wanderer|tag=deco|scr=wander|pz=8\n");
    rt::set_user_script(place_by_rand);
    const std::string drive = "0,0,0,0;45,0,0,0,w+a;70,0,0,0,";
    struct Run {
        double wanderer;
        std::string scene;
    };
    auto play = [&](std::vector<std::string> seed) {
        start(drive, seed);
        frames(80);
        Run r{col("Wanderer", "px"), ""};
        rt::nd_set(rt::nd_find_name(rt::text("Wanderer")), "px", rt::num(0));
        r.scene = rt::sc_serialize();
        return r;
    };
    Run a = play({}), again = play({}), zero = play({"--seed", "0"}), other = play({"--seed", "7"});
    EXPECT_EQ(a.wanderer, again.wanderer);
    EXPECT_EQ(a.wanderer, zero.wanderer);  // seed 0 is the fixed seed itself
    EXPECT_NE(a.wanderer, other.wanderer);
    EXPECT_EQ(a.scene, other.scene);
    EXPECT_NE(a.scene.find("name=Hero"), std::string::npos);
}

}  // namespace
