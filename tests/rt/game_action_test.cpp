/*
 * Runs action commands, the short texts a scene attaches to buttons and scripts, through
 * game_action and checks their effect on the store, the script hooks, the mode calls and the
 * platform calls. A test enters a scene with game_goto first, because navigation, exit and hook
 * calls depend on the current scene. Results are mostly compared as display texts, with "<unset>"
 * standing for a key that was never written. Commands act on shared state, so a later command sees
 * what an earlier one stored.
 */
#include <string>

#include "game_fixture.h"

namespace {

using namespace runtime;
using namespace host;
using namespace rt;

struct ActionCase {
    // Each entry is a separate game_action call; one entry may itself hold several commands joined
    // by semicolons.
    std::vector<const char*> commands;  // run in order
    // key=value checks of display texts afterwards; "<unset>" for a key never written
    std::vector<std::pair<const char*, const char*>> keys;
};

// Every case starts in a fresh store from the level scene at game_t 10.
TEST_F(GameTest, ActionExamples) {
    // The say_until texts are game_t 10 plus a duration, such as 3 for say and 1.5 for toggle.
    // Volume starts at 0.8 and vol adds to it: 0.1 gives 0.9, and -2 stops at 0. store and set use
    // gs_ and gv_ keys; store keeps everything after the first equals sign, while set a=1=2 yields
    // 1. lang adds 1 to the stored index and wraps just for the name: -3 becomes -2, which names
    // entry 4 of the six. goto resolves @next through gs_next, but cutscene takes it literally and
    // records its return scene even when loading fails.
    const ActionCase cases[] = {
        {{""}, {{"game_say_text", "<unset>"}}},
        {{"goto:scenes/menu.vscene ; say:hi"},
         {{"game_scene", "scenes/menu.vscene"}, {"game_say_text", "hi"}, {"game_say_until", "13"}}},
        // A single command is not trimmed: the blank stays in the path.
        {{"goto: scenes/menu.vscene"}, {{"game_scene", "scenes/level.vscene"}, {"game_msg", "Scene not found:  scenes/menu.vscene"}}},
        {{"goto:"}, {{"game_scene", "scenes/level.vscene"}, {"game_msg", "<unset>"}}},
        {{"goto:@next"}, {{"game_scene", "scenes/level.vscene"}, {"game_msg", "<unset>"}}},
        {{"store:next=scenes/menu.vscene", "goto:@next"}, {{"game_scene", "scenes/menu.vscene"}}},
        {{"cutscene:@next"}, {{"game_msg", "Scene not found: @next"}, {"game_cut_return", "scenes/level.vscene"}}},
        {{"say:Time: 10"}, {{"game_say_text", "Time: 10"}, {"game_say_speaker", ""}, {"game_say_until", "13"}}},
        {{"store:name="}, {{"gs_name", ""}}},
        {{"store:=x", "store:name"}, {{"gs_name", "<unset>"}, {"gs_", "<unset>"}}},
        {{"store:k=a=b"}, {{"gs_k", "a=b"}}},
        {{"set:a=1=2"}, {{"gv_a", "1"}}},
        {{"set:a"}, {{"gv_a", "<unset>"}}},
        {{"set:a=x"}, {{"gv_a", "0"}}},
        {{"add:score=5", "add:score=5"}, {{"gv_score", "10"}}},
        {{"toggle:music"}, {{"gv_music", "1"}, {"game_say_text", "music on"}, {"game_say_until", "11.5"}}},
        {{"toggle:music", "toggle:music"}, {{"gv_music", "0"}, {"game_say_text", "music off"}}},
        {{"vol:-2"}, {{"gv_volume", "0"}, {"game_say_text", "Volume 0%"}}},
        {{"vol:0.1"}, {{"gv_volume", "0.9"}, {"game_say_text", "Volume 90%"}, {"game_say_until", "11.5"}}},
        {{"lang"},
         {{"gv_lang", "1"}, {"game_say_text", "Language: Daemon (the VeskDev edition speaks English)"},
          {"game_say_until", "12.5"}}},
        {{"lang", "lang", "lang", "lang", "lang", "lang"},
         {{"gv_lang", "0"}, {"game_say_text", "Language: English (the VeskDev edition speaks English)"}}},
        // A stored index outside the six still names one: its whole part, wrapped.
        {{"set:lang=-3", "lang"},
         {{"gv_lang", "-2"}, {"game_say_text", "Language: Japanese (the VeskDev edition speaks English)"}}},
        {{"set:lang=0.5", "lang"},
         {{"gv_lang", "1.5"}, {"game_say_text", "Language: Daemon (the VeskDev edition speaks English)"}}},
        {{"host"}, {{"game_say_text", "Hosting on port 7777 - a friend can Join with your IP"}, {"game_say_until", "14"}}},
        {{"host:9000"}, {{"game_say_text", "Hosting on port 9000 - a friend can Join with your IP"}}},
        {{"join:10.0.0.2"}, {{"game_say_text", "Joining 10.0.0.2"}, {"game_say_until", "13"}}},
        {{"join:10.0.0.2:9000"}, {{"game_say_text", "Joining 10.0.0.2:9000"}}},
        {{"join"}, {{"game_say_text", "Joining "}}},
        {{"Goto:scenes/menu.vscene", "exit", "nothing:x"},
         {{"game_scene", "scenes/level.vscene"}, {"game_say_text", "<unset>"}}},
        {{"quit"}, {{"game_quit", "1"}}},
        {{"hud:scenes/menu.vscene"}, {{"game_hud", "scenes/menu.vscene"}, {"ns", ""}}},
        {{"hud:scenes/missing.vscene"}, {{"game_hud", "scenes/overlay.vscene"}}},
        {{"music:x.ogg", "sound:y.wav"}, {{"game_music_cur", "<unset>"}}},
    };
    for (const ActionCase& c : cases) {
        std::string label;
        for (const char* cmd : c.commands) label += std::string(cmd) + " | ";
        // A new context per case keeps the "<unset>" checks meaningful. It also hides what SetUp
        // stored, so the project root and the embedded flag are written again.
        RunContext fresh;
        RunContextScope in(fresh);
        put(keys::proj_root.name, text("gamefix"));
        put(keys::game_embedded, 1.0);
        ASSERT_TRUE(game_goto("scenes/level.vscene")) << label;
        // Pins the time from which the say_until texts are counted.
        put(keys::game_t, 10.0);
        // The result is 0 for failing and unknown commands too, so failures show up in the keys
        // alone. The -1 stands for no node row.
        for (const char* cmd : c.commands) EXPECT_EQ(game_action(cmd, -1), 0) << label;
        for (const auto& [key, want] : c.keys) EXPECT_EQ(str(key), want) << label << key;
    }
}

TEST_F(GameTest, BackWalksTheReturnThenTheStack) {
    ASSERT_TRUE(game_goto("scenes/menu.vscene"));
    ASSERT_TRUE(game_goto("scenes/level.vscene"));
    // The level is now both the newest stack entry and the cutscene's return, so going back
    // reaches it twice before the menu.
    game_action("cutscene:scenes/cut.vscene", -1);
    EXPECT_EQ(stack(), (std::vector<std::string>{"scenes/menu.vscene", "scenes/level.vscene"}));
    game_action("back", -1);  // the cutscene's return first
    EXPECT_EQ(str("game_scene"), "scenes/level.vscene");
    EXPECT_EQ(str("game_cut_return"), "");
    EXPECT_EQ(stack(), (std::vector<std::string>{"scenes/menu.vscene", "scenes/level.vscene"}));
    game_action("back", -1);
    EXPECT_EQ(str("game_scene"), "scenes/level.vscene");  // the newest entry: the level itself
    game_action("back", -1);
    EXPECT_EQ(str("game_scene"), "scenes/menu.vscene");
    EXPECT_TRUE(stack().empty());
    // A back that succeeds leaves the flag at 0, in contrast to the failing one at the end.
    EXPECT_EQ(n("game_nav_back"), 0);
    // Nothing left: inside the editor nothing happens, standalone the game quits.
    game_action("back", -1);
    EXPECT_EQ(game_quit(), 0);
    // SetUp switched the embedded flag on; clearing it makes the same command quit.
    put(keys::game_embedded, 0.0);
    game_action("back", -1);
    EXPECT_EQ(game_quit(), 1);

    // A failed back has removed its entry and leaves the flag at 1.
    list_push(keys::game_stack, text("scenes/gone.vscene"));
    game_action("back", -1);
    EXPECT_TRUE(stack().empty());
    EXPECT_EQ(n("game_nav_back"), 1);
    EXPECT_EQ(str("game_msg"), "Scene not found: scenes/gone.vscene");
}

TEST_F(GameTest, CallRunsTriggerHooksOnVisibleScriptedNodes) {
    ASSERT_TRUE(game_goto("scenes/menu.vscene"));
    // The record is one static list shared by the tests, so it is emptied to leave just the hooks
    // of this command.
    gamefix::hooks().clear();
    // The row passed here does not narrow the call: rows 0, 2 and 4 are reached alike. Rows count
    // from 0 in file order, and the label in row 1 is skipped because it has no script.
    game_action("call:go", 4);
    EXPECT_EQ(gamefix::hooks(), (std::vector<std::string>{"goto:scenes/level.vscene trigger 0 0 go",
                                                          "say:opts trigger 2 0 go", "quit trigger 4 0 go"}));
}

TEST_F(GameTest, ExitAsksTheShooter) {
    ASSERT_TRUE(game_goto("scenes/open.vscene"));  // mode=fps
    // Drops what entering the scene may have recorded.
    modes().clear();
    game_action("exit", -1);
    // The shooter is asked first and, with ready still false, a message is shown instead of
    // completing the level.
    EXPECT_EQ(modes(), (std::vector<std::string>{"fps_ready_to_exit", "fps_message Objectives incomplete"}));
    modes().clear();
    // With the dead flag set, exit does not even ask.
    put("fp_dead", 1.0);
    game_action("exit", -1);
    EXPECT_TRUE(modes().empty());
    put("fp_dead", 0.0);
    // Now the same question is answered with yes and the level completes.
    modes_.ready = true;
    game_action("exit", -1);
    EXPECT_EQ(modes(), (std::vector<std::string>{"fps_ready_to_exit", "fps_complete"}));
}

TEST_F(GameTest, MusicAndVolumeWithSound) {
    RecordingPlatform plat;
    UsePlatform use(plat);
    // Without audio, music leaves game_music_cur unset, as the last row of the action table shows.
    plat.answers[rt::PlatOp::has_audio] = Value::boolean(true);
    plat.answers[rt::PlatOp::music_load] = num(3);
    // One string carries two commands, run from left to right. The load answer 3 is the handle
    // passed on to play, and 0.8 - 0.3 gives volume 0.5.
    game_action("music:songs/a.ogg;vol:-0.3", -1);
    EXPECT_EQ(gamefix::take_calls(plat), (std::vector<std::string>{"plat_has_audio", "plat_music_load gamefix/songs/a.ogg",
                                               "plat_music_play 3", "plat_has_audio", "plat_volume 0.5",
                                               "plat_music_volume 0.5"}));
    // The key keeps the path as written, while the load call gets it with the project root in
    // front.
    EXPECT_EQ(str("game_music_cur"), "songs/a.ogg");
    EXPECT_EQ(str("game_say_text"), "Volume 50%");
}

}  // namespace
