#include <cmath>

#include "host/plat_fakes.h"
#include "rt/rt_data.h"
#include "tests/rt/cut_fixture.h"

using namespace host;

namespace {

using namespace rt;

using CutPlayer = CutTest;

TEST_F(CutPlayer, CameraClipChoiceAtEveryTick) {
    clip("camera", 0, 2, "cut", "1,1,1,0,0,5");
    clip("camera", 2, 2, "cut", "2,2,2,0,0,5");
    clip("camera", 2, 2, "cut", "3,3,3,0,0,5");        // equal start, later row: wins
    clip("camera", 4, 1, "cut", "4,4,4,0,0");          // five numbers: leaves the camera
    clip("camera", 5, 1, "move", "5,5,5,0.1,0.2,6");   // one pose: jumps to it
    clip("camera", 6, 2, "move", "0,0,0,0,0,2; 10,20,30,1,0.5,4", 0, "quad_in");
    clip("camera", -3, 20, "cut", "9,9,9,0,0,9");      // starts before -1: never chosen
    struct Case {
        double t;
        std::vector<double> cam;
    } cases[] = {
        {1.999, {1, 1, 1, 0, 0, 5}},
        {2, {3, 3, 3, 0, 0, 5}},      // the first clip has ended at its end
        {4.5, {3, 3, 3, 0, 0, 5}},
        {5.5, {5, 5, 5, 0.1, 0.2, 6}},
        {7, {2.5, 5, 7.5, 0.25, 0.125, 2.5}},  // quad_in at p = 0.5 gives u = 0.25
        {1.0, {1, 1, 1, 0, 0, 5}},    // backwards too
    };
    for (const Case& c : cases) {
        cut_tick(c.t, true);
        expect_near(cam(), c.cam);
    }
}

TEST_F(CutPlayer, OrbitAndFollow) {
    clip("camera", 0, 2, "orbit", "");
    cut_tick(0, true);
    double pitch = 0.25, dist = 8;
    expect_near(cam(), {0, -1 - dist * std::sin(pitch), -dist * std::cos(pitch), 0, pitch, 2});
    cut_tick(1, true);
    double yaw = 0.5 * 6.2831853 * 0.35;
    EXPECT_NEAR(cam_yaw(), yaw, 1e-12);
    EXPECT_NEAR(cam_x(), -dist * std::sin(yaw) * std::cos(pitch), 1e-9);

    // Around a node: its world position less half its height.
    clip_del(0);
    double id = node(4, -2, 6);
    nd_set(nd_find(num(id)), "sy", num(3));
    clip("camera", 0, 2, "orbit", "0,0,0,10,0,1", id);
    cut_tick(0, true);
    expect_near(cam(), {4, -3.5, 6 - 10, 0, 0, 2});

    // Behind a yawed node, looking at it, with the clip's pitch.
    clip_del(0);
    double row = nd_find(num(id));
    nd_set(row, "ry", num(1.5707963));
    clip("camera", 0, 2, "follow", "1,-2,4,0.3", id);
    cut_tick(1, true);
    double a = 1.5707963;
    double px = 4 - std::sin(a) * 4 + std::cos(a) * 1, pz = 6 - std::cos(a) * 4 - std::sin(a) * 1;
    EXPECT_NEAR(cam_x(), px, 1e-9);
    EXPECT_NEAR(cam_y(), -4, 1e-9);
    EXPECT_NEAR(cam_z(), pz, 1e-9);
    EXPECT_NEAR(cam_yaw(), std::atan2(4 - px, 6 - pz), 1e-9);
    EXPECT_NEAR(cam_pitch(), 0.3, 1e-12);
}

TEST_F(CutPlayer, ScreenEffectsTakeTheLargerAndAFadeOutHolds) {
    clip("fx", 1, 1, "fade_out", "0.5");
    clip("fx", 4, 1, "fade_in", "");      // empty strength counts as 1
    clip("fx", 4, 2, "fade_in", "0.8");   // overlapping: the larger, never the sum
    clip("fx", 10, 1, "letterbox", "1");
    clip("fx", 20, 1, "flash", "-3");     // not above 0: 1
    struct Case {
        double t, fade, box, flash;
    } cases[] = {
        {1.5, 0.25, 0, 0}, {3, 0.5, 0, 0},         // ended at 2 s and holds
        {4.5, 0.6, 0, 0},                          // max(0.5, 0.5, 0.6): the held fade too
        {6, 0.5, 0, 0},                            // fade_in gives nothing after its end
        {10.1, 0.5, 0.4, 0}, {10.5, 0.5, 1, 0}, {10.9, 0.5, 0.4, 0},
        {20.25, 0.5, 0, 0.75},
        {0.5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        cut_tick(c.t, true);
        EXPECT_NEAR(num_key("cut_fade"), c.fade, 1e-9) << c.t;
        EXPECT_NEAR(num_key("cut_box"), c.box, 1e-9) << c.t;
        EXPECT_NEAR(num_key("cut_flash"), c.flash, 1e-9) << c.t;
    }
}

TEST_F(CutPlayer, ShakeMovesTheCameraByItsUnclampedStrength) {
    clip("camera", 0, 10, "cut", "1,2,3,0.5,0.1,4");
    clip("fx", 2, 1, "shake", "2");
    double t = 2;
    cut_tick(t, true);
    EXPECT_EQ(num_key("cut_shake"), 1);
    expect_near(cam(), {1 + std::sin(61 * t) * 0.5, 2 + std::cos(47 * t) * 0.4, 3, 0.5, 0.1, 4});
    // Without a camera clip the offset adds to what earlier frames left.
    clip_del(0);
    std::vector<double> before = cam();
    cut_tick(2.5, true);
    EXPECT_NEAR(cam_x(), before[0] + std::sin(61 * 2.5) * 1 * 0.25, 1e-9);
}

TEST_F(CutPlayer, DialogKeysAndVoices) {
    RecordingPlatform plat;
    UsePlatform use{plat};
    plat.answers[rt::PlatOp::has_audio] = Value::boolean(true);
    plat.answers[rt::PlatOp::sample_load] = num(7);
    clip("dialog", 1, 2, "title", "", 0, "linear", "King", "Hail");
    clip("dialog", 4, 2, "say", "vo/line.wav", 0, "linear", "Coda", "Hello");
    cut_tick(1.5, true);
    EXPECT_EQ(str("cut_speaker"), "King");
    EXPECT_EQ(str("cut_text"), "Hail");
    EXPECT_EQ(str("cut_dialog_kind"), "title");
    EXPECT_NEAR(num_key("cut_dialog_u"), 0.25, 1e-12);
    EXPECT_TRUE(cut_fired(0));  // marked though it has no voice
    cut_tick(3.5, true);
    EXPECT_EQ(str("cut_speaker"), "");
    EXPECT_EQ(str("cut_text"), "");
    EXPECT_EQ(str("cut_dialog_kind"), "title");  // the last active clip's
    EXPECT_NEAR(num_key("cut_dialog_u"), 0.25, 1e-12);

    // Not playing: the voice waits; playing: it starts once.
    cut_tick(4.2, false);
    EXPECT_FALSE(cut_fired(1));
    plat.calls.clear();
    cut_tick(4.4, true);
    cut_tick(4.6, true);
    std::vector<std::string> names;
    for (auto& c : plat.calls) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"plat_has_audio", "plat_sample_load", "plat_sample_play_flat"}));
    EXPECT_EQ(display(plat.calls[1].args[0]), "vo/line.wav");
    EXPECT_EQ(to_num(plat.calls[2].args[0]), 7);
}

TEST_F(CutPlayer, AudioFiresOnceInItsWindowAndIsSilentHere) {
    clip("audio", 1, 0, "play", "", 0, "linear", "", "boom.wav");   // duration 0: 0.05 s
    clip("audio", 2, 1, "music", "0", 0, "linear", "", "song.ogg");
    clip("audio", 3, 1, "stop", "");
    {
        RecordingPlatform plat;  // this system's answers, recorded
        UsePlatform use{plat};
        cut_tick(1.04, true);
        EXPECT_TRUE(cut_fired(0));
        cut_tick(1.06, true);
        cut_tick(2.5, false);  // marked without a sound while not playing
        EXPECT_EQ(fired(), (std::vector<double>{0, 1}));
        for (auto& c : plat.calls) EXPECT_EQ(c.name, "plat_has_audio");  // nothing loads or plays
        EXPECT_EQ(plat.calls.size(), 1u);
    }
    {
        RecordingPlatform plat;
        UsePlatform use{plat};
        plat.answers[rt::PlatOp::has_audio] = Value::boolean(true);
        plat.answers[rt::PlatOp::music_load] = num(3);
        put("game_music_cur", text("theme.ogg"));
        cut_tick(2.6, true);  // still marked: nothing until the list is emptied
        EXPECT_TRUE(plat.calls.empty());
        cut_tick(0, true);    // back in time empties it
        cut_tick(2.6, true);
        std::vector<std::string> names;
        for (auto& c : plat.calls) names.push_back(c.name);
        EXPECT_EQ(names, (std::vector<std::string>{"plat_has_audio", "plat_music_load", "plat_music_volume",
                                                   "plat_music_play"}));
        EXPECT_EQ(to_num(plat.calls[2].args[0]), 1);  // volume "0" counts as 1
        EXPECT_EQ(num_key("cut_music"), 3);
        EXPECT_EQ(str("game_music_cur"), "");
        put("game_music_cur", text("x"));
        cut_tick(3.5, true);
        EXPECT_EQ(plat.calls.back().name, "plat_music_stop");
        EXPECT_EQ(str("game_music_cur"), "");
    }
}

TEST_F(CutPlayer, EventsFireByTheThreeRules) {
    clip("event", 0.2, 1, "wait", "", 0, "linear", "", "w");
    clip("event", 0.5, 1, "call", "", 0, "linear", "hook", "ignored");
    clip("event", 0.95, 1, "scene", "", 0, "linear", "", "scenes/next.vscene");
    clip("event", 4, 1, "end", "");
    clip("event", 9, 1, "late", "");

    cut_tick(0.1, true);
    EXPECT_EQ(str("cut_event"), "");
    cut_tick(0.5, true);  // passed 0.2 since the previous tick; 0.5 is also due
    EXPECT_EQ(fired(), (std::vector<double>{0, 1}));
    EXPECT_EQ(str("cut_event"), "call");  // the last that fired
    EXPECT_EQ(str("cut_event_arg"), "hook");
    cut_tick(0.55, true);
    EXPECT_EQ(str("cut_event"), "");
    EXPECT_EQ(str("cut_event_arg"), "hook");  // unchanged when none fires

    cut_tick(5.0, true);
    EXPECT_EQ(str("cut_event"), "end");
    cut_tick(1.0, true);  // back: the list empties; 0.5 is 0.5 s behind, 0.95 within 0.1
    EXPECT_EQ(fired(), (std::vector<double>{2}));
    EXPECT_EQ(str("cut_event"), "scene");
    EXPECT_EQ(str("cut_event_arg"), "scenes/next.vscene");

    // The first tick after a reset fires everything up to t, all marked.
    cut_reset();
    cut_tick(4, true);
    EXPECT_EQ(fired(), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(str("cut_event"), "end");
}

TEST_F(CutPlayer, ResetClearsOnlyItsKeys) {
    put("cut_dialog_kind", text("title"));
    put("cut_music", 4);
    put("cutfrom_3", text("kept"));
    clip("fx", 0, 1, "flash", "1");
    clip("event", 0, 1, "go", "");
    cut_tick(0.5, true);
    cut_reset();
    for (const char* k : {"cut_fade", "cut_box", "cut_flash", "cut_shake"}) EXPECT_EQ(num_key(k), 0) << k;
    for (const char* k : {"cut_event", "cut_event_arg", "cut_speaker", "cut_text"}) EXPECT_EQ(str(k), "") << k;
    EXPECT_EQ(num_key("cut_last_t"), -1);
    EXPECT_TRUE(fired().empty());
    EXPECT_EQ(str("cut_dialog_kind"), "title");
    EXPECT_EQ(num_key("cut_music"), 4);
    EXPECT_EQ(str("cutfrom_3"), "kept");
}

TEST_F(CutPlayer, NodeMovesVisibilityAndModelClips) {
    double id = node(0, 0, 0);
    double row = nd_find(num(id));
    clip("anim", 1, 2, "moveto", "10, 20, 30", id);
    clip("anim", 5, 1, "vis", "0", id);
    clip("anim", 6, 1, "clip", "", id, "linear", "3");
    clip("anim", 0, 9, "moveto", "1,2", id);     // fewer than three numbers: nothing
    clip("anim", 0, 9, "vis", "0", 99);          // no such node: skipped
    auto pos = [&] { return std::vector<double>{to_num(nd_get(row, "px")), to_num(nd_get(row, "py")), to_num(nd_get(row, "pz"))}; };
    cut_tick(0.5, true);
    expect_near(pos(), {0, 0, 0});
    cut_tick(1.0, true);
    cut_tick(2.0, true);
    expect_near(pos(), {5, 10, 15});
    cut_tick(4.0, true);
    expect_near(pos(), {10, 20, 30});  // rests on the target after the clip
    cut_tick(0.2, true);
    expect_near(pos(), {10, 20, 30});  // back before the start: left there
    cut_tick(5.5, true);
    EXPECT_EQ(to_num(nd_get(row, "vis")), 0);
    cut_tick(6.5, true);
    EXPECT_EQ(to_num(nd_get(row, "a")), 3);
    EXPECT_EQ(to_num(nd_get(row, "c")), 1);
}

// A remembered start of another scene's clip in the same row must not be used when the
// scene's first tick comes late (a slow first frame clamps dt to 0.05).
TEST_F(CutPlayer, MoveStartIsTakenOnTheFirstTickAfterAReset) {
    double id = node(2, 0, 0);
    double row = nd_find(num(id));
    clip("anim", 0, 1, "moveto", "12,0,0", id);
    Value stale[3] = {num(100), num(100), num(100)};
    put("cutfrom_0", list_value_new(stale, 3));
    cut_reset();
    cut_tick(0.05, true);
    EXPECT_NEAR(to_num(nd_get(row, "px")), 2 + 10 * 0.05, 1e-9);  // from its own position
    cut_tick(0.5, true);
    EXPECT_NEAR(to_num(nd_get(row, "px")), 2 + 10 * 0.5, 1e-9);
    // A later jump into the middle still moves from the remembered start.
    nd_set(row, "px", num(-50));
    cut_tick(0.75, true);
    EXPECT_NEAR(to_num(nd_get(row, "px")), 2 + 10 * 0.75, 1e-9);
}

TEST_F(CutPlayer, PathsJoinTheProjectRoot) {
    struct Case {
        const char* root;
        const char* path;
        const char* want;
    } cases[] = {
        {"", "sfx\\a.wav", "sfx\\a.wav"},
        {"C:\\proj", "sfx\\a.wav", "C:/proj/sfx/a.wav"},
        {"/p/", "sfx\\a.wav", "/p/sfx\\a.wav"},
        {"/p", "D:\\x.wav", "D:\\x.wav"},
        {"/p", "/abs/x.wav", "/abs/x.wav"},
        {"/p\\q", "", "/p\\q"},
        {"/p", "/p/x.wav", "/p/x.wav"},
        {"/p", "p/x.wav", "/p/p/x.wav"},
    };
    for (const Case& c : cases) {
        put("proj_root", text(c.root));
        EXPECT_EQ(cut_path(c.path), c.want) << c.root << " + " << c.path;
    }
}

using CutCamera = CutTest;

TEST_F(CutCamera, PreviewAppliesOneClipAtAnyTime) {
    double move = clip("camera", 2, 2, "move", "0,0,0,0,0,2;10,10,10,1,1,4", 0, "quad_out");
    double orbit = clip("camera", 0, 2, "orbit", "0,0,0,5,0,1");
    double id = node(0, 0, 0);
    double follow = clip("camera", 0, 1, "follow", "", id);
    double say = clip("dialog", 0, 9, "say", "1,2,3,4,5,6");
    struct Case {
        double clip, t;
        std::vector<double> cam;
    } cases[] = {
        {move, 1, {0, 0, 0, 0, 0, 2}},
        {move, 5, {10, 10, 10, 1, 1, 4}},
        {move, 3, {7.5, 7.5, 7.5, 0.75, 0.75, 3.5}},  // quad_out of 0.5
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cut_apply_camera(c.clip, c.t), 0);
        expect_near(cam(), c.cam);
    }
    cut_apply_camera(orbit, 3);  // the orbit keeps turning past its end
    EXPECT_NEAR(cam_yaw(), 1.5 * 6.2831853, 1e-12);

    cam_set(1, 2, 3, 0.1, 0.2, 5);
    nd_del_id(id);
    cut_apply_camera(follow, 0.5);
    expect_near(cam(), {1, 2, 3, 0.1, 0.2, 5});
    cut_apply_camera(say, 0.5);
    expect_near(cam(), {1, 2, 3, 0.1, 0.2, 5});
}

}  // namespace
