/*
 * Checks what a scene switch does to the running game, by calling game_goto and its relatives on
 * small fixture scenes and reading the result back from the keyed state. A switch touches much of
 * that state at once: the back stack, the current node space in "ns", the player's place, the
 * camera, the game modes, the overlay and the backdrop. Hook, mode and platform calls leave text
 * entries in logs, which the tests compare in order. Platform answers and extra scene files have
 * to be in place before the switch that reads them.
 */
#include <cmath>
#include <string>

#include "game_fixture.h"
#include "rt/rt_cam.h"
#include "rt/rt_game_update.h"

namespace {

using namespace host;
using namespace rt;

// Reads the name field through sc_get, so it gives the name held in the current node space and
// shows whether the running scene was replaced.
std::string scene_name() { return display(sc_get("name", empty_text())); }

// The first switch leaves no scene and pushes nothing. The other 17 push s0 to s16, one more than
// the stack holds, so the oldest entry goes.
TEST_F(GameTest, BackStackKeepsTheSixteenNewest) {
    for (int i = 0; i < 18; i++) ASSERT_TRUE(game_goto("chain/s" + std::to_string(i) + ".vscene"));
    std::vector<std::string> s = stack();
    ASSERT_EQ(s.size(), 16u);
    EXPECT_EQ(s.front(), "chain/s1.vscene");  // s0 dropped
    EXPECT_EQ(s.back(), "chain/s16.vscene");
    EXPECT_EQ(str("game_scene"), "chain/s17.vscene");

    // The same text again reloads without a push; another text of the same file pushes.
    nd_use("");
    // The extra node makes the reload visible: nd_count can only drop to 0 again if the scene was
    // really read anew, not skipped because its name is unchanged.
    game_spawn(text("box"), text("Temp"), 0, 0, 0);
    EXPECT_TRUE(game_goto("chain/s17.vscene"));
    EXPECT_EQ(nd_count(), 0);
    EXPECT_EQ(stack().size(), 16u);
    EXPECT_EQ(stack().back(), "chain/s16.vscene");
    EXPECT_TRUE(game_goto("gamefix/chain/s17.vscene"));
    EXPECT_EQ(stack().back(), "chain/s17.vscene");
}

TEST_F(GameTest, FailedSwitchKeepsTheRunningScene) {
    ASSERT_TRUE(game_goto("scenes/level.vscene"));
    // Starting in another node space shows that even a failed switch leaves "ns" at the running
    // scene's space, the empty name.
    put("ns", text("h"));
    // This flag marks the next switch as a step back, which must not push the scene it leaves. A
    // failed switch does not use it up, so it is still 1 below.
    put(keys::game_nav_back, 1.0);
    EXPECT_FALSE(game_goto("scenes/missing.vscene"));
    EXPECT_EQ(str("game_msg"), "Scene not found: scenes/missing.vscene");
    EXPECT_EQ(str("ns"), "");
    EXPECT_EQ(scene_name(), "Level");
    EXPECT_EQ(str("game_scene"), "scenes/level.vscene");
    EXPECT_EQ(n("game_nav_back"), 1);
    EXPECT_FALSE(game_goto(""));
    EXPECT_EQ(str("game_msg"), "Scene not found: ");
    EXPECT_FALSE(game_goto("scenes/empty.vscene"));

    // The flag left by a failed back switch keeps the next switch from pushing.
    EXPECT_TRUE(game_goto("scenes/menu.vscene"));
    EXPECT_TRUE(stack().empty());
    EXPECT_EQ(n("game_nav_back"), 0);
    // The successful switch before this one cleared the flag, so pushing works again and menu
    // lands on the stack.
    EXPECT_TRUE(game_goto("scenes/level.vscene"));
    EXPECT_EQ(stack(), std::vector<std::string>{"scenes/menu.vscene"});
}

TEST_F(GameTest, PlayCutsceneRemembersTheSceneItLeaves) {
    EXPECT_TRUE(game_goto("scenes/level.vscene"));
    EXPECT_TRUE(game_play_cutscene("scenes/cut.vscene"));
    EXPECT_EQ(str("game_cut_return"), "scenes/level.vscene");
    EXPECT_EQ(stack(), std::vector<std::string>{"scenes/level.vscene"});
    // Writing the key directly gives the next call a different scene to remember. The call then
    // fails, yet game_cut_return has changed from level to menu, so the scene is noted before the
    // switch is tried.
    put(keys::game_scene, text("scenes/menu.vscene"));
    EXPECT_FALSE(game_play_cutscene("scenes/nothing.vscene"));
    EXPECT_EQ(str("game_cut_return"), "scenes/menu.vscene");
    EXPECT_EQ(str("game_msg"), "Scene not found: scenes/nothing.vscene");
}

TEST_F(GameTest, SceneStartPlacesPlayerAndCamera) {
    // Leftovers of an earlier scene: the start has to reset all of them except game_t, which runs
    // on. Its value 12 is kept as the new scene's starting time in game_scene_t0, while
    // game_scene_t restarts at 0.
    put(keys::game_t, 12.0);
    put(keys::pl_vy, 3.0);
    list_push(keys::trig_done, num(4));
    put("cut_fade", 1.0);
    put("cut_text", text("line"));
    put("cut_last_t", 5.0);
    ASSERT_TRUE(game_goto("scenes/level.vscene"));
    EXPECT_EQ(n("cut_fade"), 0);
    EXPECT_EQ(str("cut_text"), "");
    // The value -1 lies before second 0, so an event placed at the very start still counts as not
    // yet passed.
    EXPECT_EQ(n("cut_last_t"), -1);
    EXPECT_EQ(n("game_scene_t"), 0);
    EXPECT_EQ(n("game_scene_t0"), 12);
    EXPECT_EQ(list_len(keys::trig_done), 0);
    EXPECT_EQ(n("pl_vy"), 0);
    EXPECT_EQ(n("pl_ground"), 1);
    // The tagged spawn sits under a group at (10, -2, 5) turned a quarter: its (1, 0, 0)
    // lands at (10, -2, 4). The player takes the spawn's own ry only.
    double p = game_player();
    // game_player gives a row, not an id, and the nd_get calls below need a row.
    ASSERT_EQ(p, 3);
    EXPECT_NEAR(to_num(nd_get(p, "px")), 10, 1e-9);
    // The spawn's world y is -2 and the player's is 0.9 less, so the spawn's height is not copied
    // as it stands.
    EXPECT_NEAR(to_num(nd_get(p, "py")), -2.9, 1e-9);
    EXPECT_NEAR(to_num(nd_get(p, "pz")), 4, 1e-9);
    EXPECT_EQ(to_num(nd_get(p, "ry")), 0.25);
    // The hidden camera is passed over; the fixed one's eye distance 0 becomes 0.5.
    EXPECT_EQ(cam_x(), 1);
    EXPECT_EQ(cam_y(), -3);
    EXPECT_EQ(cam_z(), -8);
    EXPECT_EQ(cam_yaw(), 0.5);
    EXPECT_EQ(cam_pitch(), 0.25);
    EXPECT_EQ(cam_zd(), 0.5);

    // Without a player: the orbit of the scene's camera fields.
    ASSERT_TRUE(game_goto("scenes/open.vscene"));
    // The eye is the camera point (1, 2, 3) moved back by dist along the view direction (sin yaw *
    // cos pitch, sin pitch, cos yaw * cos pitch).
    double yaw = 0.1, pitch = 0.2, dist = 5;
    EXPECT_NEAR(cam_x(), 1 - dist * std::sin(yaw) * std::cos(pitch), 1e-9);
    EXPECT_NEAR(cam_y(), 2 - dist * std::sin(pitch), 1e-9);
    EXPECT_NEAR(cam_z(), 3 - dist * std::cos(yaw) * std::cos(pitch), 1e-9);
    EXPECT_EQ(cam_zd(), 2);
}

// A tagged spawn beats an untagged one wherever it stands. Among several tagged ones the last row
// wins, among untagged ones the first. The cases have different x values, so the player's x tells
// which spawn was taken.
TEST_F(GameTest, SpawnChoiceAndCameraRules) {
    struct Case {
        const char* name;
        std::string nodes;
        double px;  // the player's x after the start; the camera orbits behind it
    };
    const Case cases[] = {
        {"second tagged", "node|id=1|kind=spawn|px=1\nnode|id=2|kind=spawn|px=2|tag=player\n", 2},
        {"three untagged", "node|id=1|kind=spawn|px=1\nnode|id=2|kind=spawn|px=2\nnode|id=3|kind=spawn|px=3\n", 1},
        {"two tagged", "node|id=1|kind=spawn|px=1|tag=player\nnode|id=2|kind=spawn|px=2|tag=player\n", 2},
        // The first visible camera is a rig: no camera node applies, the player rule does.
        {"rig first", "node|id=1|kind=spawn|px=4\nnode|id=5|kind=camera|px=30|b=2\nnode|id=6|kind=camera|px=40|b=0\n",
         4},
    };
    for (const Case& c : cases) {
        // The file is registered with the "gamefix/" prefix but opened without it; both spellings
        // reach the same file.
        std::string file = "gamefix/cases/" + std::string(c.name) + ".vscene";
        gamefix::add_file(file, std::string(gamefix::kHeader) + "scene|name=C|kind=3d|nextid=9\n" +
                                    "node|id=8|kind=actor|tag=player|sy=1\n" + c.nodes);
        ASSERT_TRUE(game_goto("cases/" + std::string(c.name) + ".vscene")) << c.name;
        EXPECT_EQ(to_num(nd_get(game_player(), "px")), c.px) << c.name;
        // The player faces yaw 0, so the camera behind it has the same x. In the rig case an x of
        // 30 or 40 would mean that a camera node had been applied.
        EXPECT_EQ(cam_x(), c.px) << c.name;
        EXPECT_EQ(cam_zd(), 2) << c.name;
    }
}

TEST_F(GameTest, SceneStartSwitchesModesAndRunsReadyHooks) {
    ASSERT_TRUE(game_goto("scenes/level.vscene"));
    // The three other modes are told to leave on each of these switches, whether or not they were
    // on; only the story entry depends on the scene.
    EXPECT_EQ(modes(), (std::vector<std::string>{"fps_leave", "brick_leave", "orva_leave", "story_enter"}));
    EXPECT_TRUE(mode_on(Mode::story));
    // An entry reads script, hook, row, time and argument. The space at the end is followed by an
    // empty argument.
    EXPECT_EQ(gamefix::hooks(), std::vector<std::string>{"door ready 6 0 "});
    // Only the mode log is cleared. The hook log keeps the door's entry, which is the 1 in the sum
    // below.
    modes().clear();
    ASSERT_TRUE(game_goto("scenes/menu.vscene"));
    EXPECT_EQ(modes(), (std::vector<std::string>{"fps_leave", "brick_leave", "orva_leave", "story_leave"}));
    EXPECT_FALSE(mode_on(Mode::story));
    // The menu's buttons are scripted: each visible one hears "ready" in row order.
    EXPECT_EQ(gamefix::hooks().size(), 1u + 3u);
    EXPECT_EQ(gamefix::hooks()[1], "goto:scenes/level.vscene ready 0 0 ");
}

TEST_F(GameTest, OverlayAndBackdrop) {
    put("ns", text("b"));
    ASSERT_TRUE(game_goto("scenes/menu.vscene"));
    EXPECT_EQ(str("game_hud"), "");
    EXPECT_EQ(str("game_bg"), "scenes/backdrop.vscene");  // the first bg3d entry
    EXPECT_EQ(str("ns"), "");
    // A node space's scene fields carry its letter in front, so the backdrop's name can be read
    // while "ns" stays on the running scene.
    EXPECT_EQ(str("bsc_name"), "Back");

    ASSERT_TRUE(game_goto("scenes/level.vscene"));
    EXPECT_EQ(str("game_hud"), "scenes/overlay.vscene");
    // Level names no backdrop, so the switch empties the key instead of keeping the one menu had
    // set.
    EXPECT_EQ(str("game_bg"), "");
    EXPECT_EQ(str("hsc_name"), "Hud");
    EXPECT_EQ(str("ns"), "");

    // A failed push leaves the shown overlay; a good one replaces it; clear hides it.
    put("ns", text("h"));
    EXPECT_FALSE(game_push_hud("scenes/missing.vscene"));
    EXPECT_EQ(str("ns"), "");
    EXPECT_EQ(str("game_hud"), "scenes/overlay.vscene");
    EXPECT_TRUE(game_push_hud("scenes/menu.vscene"));
    EXPECT_EQ(str("game_hud"), "scenes/menu.vscene");
    EXPECT_EQ(str("hsc_name"), "Menu");
    game_clear_hud();
    EXPECT_EQ(str("game_hud"), "");

    // The next scene without a hud field shows none, though "h" still holds nodes.
    ASSERT_TRUE(game_goto("scenes/open.vscene"));
    EXPECT_EQ(str("game_hud"), "");
    EXPECT_EQ(str("hsc_name"), "Menu");
}

TEST_F(GameTest, MediaNodesAndSceneMusicWithSound) {
    RecordingPlatform plat;
    UsePlatform use(plat);
    // The answers must be set before the boot, which asks for sound and loads music at once. The
    // load answer 4 is the handle that shows up again in the play calls.
    plat.answers[rt::PlatOp::has_audio] = Value::boolean(true);
    plat.answers[rt::PlatOp::music_load] = num(4);
    // take_calls also removes what it returns, so each check below sees only the calls made since
    // the one before.
    auto music_calls = [&] { return gamefix::take_calls(plat, "music"); };
    // Boot runs the scene-music step; the music node then starts its own track.
    EXPECT_TRUE(game_boot("scenes/level.vscene", text("T"), 1, 1));
    EXPECT_EQ(music_calls(), (std::vector<std::string>{
                                 "plat_music_load gamefix/music/level.ogg", "plat_music_volume 0.8",
                                 "plat_music_play 4", "plat_music_load gamefix/music/node.ogg",
                                 "plat_music_volume 0.5", "plat_music_play 4"}));
    // The node's track has replaced the scene's, so no scene music counts as current.
    EXPECT_EQ(str("game_music_cur"), "");
    // A plain switch has no scene-music step.
    put(keys::game_music_cur, text("music/level.ogg"));
    EXPECT_TRUE(game_goto("scenes/menu.vscene"));
    EXPECT_TRUE(music_calls().empty());
    EXPECT_EQ(str("game_music_cur"), "music/level.ogg");
    // A cutscene without music keeps the track; another scene without it stops it.
    EXPECT_TRUE(game_goto_with_music("scenes/cut2.vscene"));
    EXPECT_TRUE(music_calls().empty());
    EXPECT_TRUE(game_goto_with_music("scenes/menu.vscene"));
    EXPECT_EQ(music_calls(), std::vector<std::string>{"plat_music_stop"});
    EXPECT_EQ(str("game_music_cur"), "");
}

TEST_F(GameTest, AudioNodesPlayAtTheirWorldPosition) {
    // Node 2 sits at (1, 2, 3) under a parent at x 10, so its sound plays at (11, 2, 3). The
    // handle 5 comes first in the play call; after the position follow d and a. Node 3 has c=0 and
    // is not even loaded.
    RecordingPlatform plat;
    UsePlatform use(plat);
    plat.answers[rt::PlatOp::has_audio] = Value::boolean(true);
    plat.answers[rt::PlatOp::sample_load] = num(5);
    gamefix::add_file("gamefix/scenes/audio.vscene",
                      std::string(gamefix::kHeader) + "scene|name=A|kind=3d|nextid=9\n"
                                                      "node|id=1|kind=empty|px=10\n"
                                                      "node|id=2|kind=audio|par=1|px=1|py=2|pz=3|src=s.wav|a=0.7|b=1|c=1|d=4\n"
                                                      "node|id=3|kind=audio|src=off.wav|c=0\n");
    ASSERT_TRUE(game_goto("scenes/audio.vscene"));
    EXPECT_EQ(gamefix::take_calls(plat, "sample"), (std::vector<std::string>{"plat_sample_load gamefix/s.wav", "plat_sample_play 5 11 2 3 4 0.7 1"}));
}

TEST_F(GameTest, MidiNodesKeepTheirHandleAndNotes) {
    RecordingPlatform plat;
    UsePlatform use(plat);
    plat.answers[rt::PlatOp::has_midi] = Value::boolean(true);
    plat.answers[rt::PlatOp::midi_load] = num(2);
    Value notes = list_new();
    // The notes form one flat list, three numbers to a note, and come back from game_midi_notes in
    // the same flat form.
    for (double v : {1.0, 60.0, 0.5, 2.0, 62.0, 0.5}) notes = list_append(notes, num(v));
    plat.answers[rt::PlatOp::midi_bars] = notes;
    gamefix::add_file("gamefix/scenes/midi.vscene", std::string(gamefix::kHeader) +
                                                        "scene|name=M|kind=3d|nextid=9\n"
                                                        "node|id=4|kind=midi|src=a.mid\n");
    ASSERT_TRUE(game_goto("scenes/midi.vscene"));
    EXPECT_EQ(n("midi_4"), 2);
    // game_midi_notes takes the row, here 0, while the state keys midi_4 and midin_4 carry the
    // node's id.
    EXPECT_EQ(display(game_midi_notes(0)), "[1, 60, 0.5, 2, 62, 0.5]");
    plat.answers[rt::PlatOp::midi_load] = num(-1);
    // The list is emptied by hand because midi_bars would still answer with notes. That it stays
    // empty shows that a failed load, with handle -1, fetches none.
    put("midin_4", list_new());
    ASSERT_TRUE(game_goto("scenes/midi.vscene"));
    EXPECT_EQ(n("midi_4"), -1);
    EXPECT_EQ(display(game_midi_notes(0)), "[]");
}

TEST_F(GameTest, CutsceneEnd) {
    // `next` wins and leaves game_cut_return alone.
    ASSERT_TRUE(game_goto("scenes/level.vscene"));
    game_action("cutscene:scenes/cut.vscene", -1);
    EXPECT_EQ(str("game_cut_return"), "scenes/level.vscene");
    game_cut_event("end", "");
    EXPECT_EQ(str("game_scene"), "scenes/menu.vscene");
    EXPECT_EQ(stack().back(), "scenes/cut.vscene");
    EXPECT_EQ(str("game_cut_return"), "scenes/level.vscene");

    // Without `next`: back to the scene that started it, the key cleared.
    put(keys::game_cut_return, empty_text());
    game_action("cutscene:scenes/cut2.vscene", -1);
    game_cutscene_done();
    EXPECT_EQ(str("game_scene"), "scenes/menu.vscene");
    EXPECT_EQ(str("game_cut_return"), "");
    EXPECT_EQ(game_quit(), 0);

    // Neither: quit, inside the editor too.
    ASSERT_TRUE(game_goto("scenes/cut2.vscene"));
    game_cutscene_done(false);
    EXPECT_EQ(n("game_quit"), 1);
}

TEST_F(GameTest, EndEventAtTheLengthStartsTheNextCutsceneOnce) {
    // The frame that passes the length fires the end event too: its switch is the only one.
    ASSERT_TRUE(game_goto("scenes/cut2.vscene"));
    sc_set("next", text("scenes/cut.vscene"));
    clip_add(text("event"), 10, 0.1, text("end"), text(""), text(""), text(""), 0, text("linear"));
    // Just past the event's time of 10, so one update both reaches the event and passes the
    // length.
    put(keys::game_scene_t, 10.01);
    game_update(0.1);
    EXPECT_EQ(str("game_scene"), "scenes/cut.vscene");
    EXPECT_EQ(game_quit(), 0);
}

TEST_F(GameTest, CutsceneEvents) {
    ASSERT_TRUE(game_goto("scenes/level.vscene"));
    // Drops the "ready" entry that the switch has logged, leaving the list to the call event
    // alone.
    gamefix::hooks().clear();
    game_cut_event("call", "open");
    EXPECT_EQ(gamefix::hooks(), std::vector<std::string>{"door trigger 6 0 open"});
    // A scene event with an empty target does nothing, and neither does an unknown event type,
    // even when its argument names a scene that exists.
    game_cut_event("scene", "");
    game_cut_event("other", "scenes/menu.vscene");
    EXPECT_EQ(str("game_scene"), "scenes/level.vscene");
    game_cut_event("wait", "");
    EXPECT_EQ(n("game_wait"), 1);
    // The pending wait does not hold back a scene event, and the switch pushes the scene it leaves
    // like any other.
    game_cut_event("scene", "scenes/menu.vscene");
    EXPECT_EQ(str("game_scene"), "scenes/menu.vscene");
    EXPECT_EQ(stack().back(), "scenes/level.vscene");
}

}  // namespace
