// A small game played headless from its files: a 2-D menu whose Start button leads
// to a 3-D level with a ground plane, a wall, the player on its spawn and a trigger
// that shows a subtitle and counts in a game variable. Fixed clock steps and scripted
// keys (Enter, "w" held, Esc); three frames compared with reviewed PNG references.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/host_board.h"
#include "host/rt_doubles.h"
#include "kernel/heap.h"
#include "kernel/kernel_init.h"
#include "rt/rt_game.h"
#include "rt/rt_game_frame.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"
#include "tests/rt/png_reference.h"

using namespace board;
using namespace kernel;
using namespace runtime;
using namespace host;

namespace {

using namespace rt;

// The folder's files enter the file table under "play_game/", once per run; its UI font
// is the built-in Latin face.
void add_game_folder() {
    static bool added = false;
    if (added) return;
    added = true;
    embedded_add_builtin_assets();
    std::optional<std::span<const uint8_t>> face = embedded_lookup("assets/fonts/Daemon.otf");
    ASSERT_TRUE(face.has_value());
    embedded_add_owned("play_game/assets/fonts/ui.ttf", std::vector<uint8_t>(face->begin(), face->end()));
    const char* source = getenv("VESK_SOURCE");
    for (const char* name : {"scenes/menu.vscene", "scenes/level.vscene"}) {
        std::string path = std::string(source ? source : ".") + "/tests/rt/play_game/" + name;
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << path;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        embedded_add_owned(std::string("play_game/") + name, std::move(bytes));
    }
}

class PlayGame : public ::testing::Test {
public:
    RunContext ctx;
    RunContextScope scope{ctx};
    ScriptedInput input;
    UseInput use_input{input};

    PlayGame() { kernel_ensure_init(); }
    // One frame, 0.05 s after the previous one.
    void frame() {
        input.clock += 0.05;
        game_frame();
    }
    std::string text_of(TextKey k) { return display(get_value(k)); }
    double hero(std::string_view col) { return to_num(nd_get(game_player(), col)); }
};

TEST_F(PlayGame, MenuToLevelThroughTheTrigger) {
    add_game_folder();
    put(keys::proj_root, text("play_game"));
    input.clock = 10;
    ASSERT_TRUE(game_boot("scenes/menu.vscene", text("Walk"), 640, 360));
    frame();
    expect_matches_reference(ctx.window.surface, "play_menu.png");

    frame();
    input.pressed = {"enter"};
    frame();  // the menu keys fire Start: the level starts inside this frame's drawing
    input.pressed.clear();
    EXPECT_EQ(text_of(keys::game_scene), "scenes/level.vscene");
    frame();
    expect_matches_reference(ctx.window.surface, "play_level.png");
    EXPECT_EQ(hero("pz"), 0);
    EXPECT_EQ(get(keys::pl_ground), 1);

    input.held.insert("w");
    for (int i = 0; i < 40 && to_num(game_var("checkpoint")) < 1; i++) frame();
    EXPECT_EQ(text_of(keys::game_say_text), "Checkpoint reached");
    expect_matches_reference(ctx.window.surface, "play_trigger.png");
    for (int i = 0; i < 80; i++) frame();  // on through the trigger into the wall
    // Pressing on against the wall for 300 more frames leaves nothing behind.
    uint64_t before = heap_bytes_in_use();
    for (int i = 0; i < 300; i++) frame();
    EXPECT_LE(heap_bytes_in_use(), before + 4096) << before;
    input.held.clear();
    EXPECT_EQ(to_num(game_var("checkpoint")), 1);  // fired once
    EXPECT_NEAR(hero("pz"), 6 - 0.3 - 0.45, 1e-9);
    EXPECT_EQ(hero("py"), -1);
    EXPECT_EQ(get(keys::pl_ground), 1);
    EXPECT_EQ(get(keys::game_quit), 0);

    input.pressed = {"escape"};
    frame();
    EXPECT_EQ(get(keys::game_quit), 1);
}

}  // namespace
