// One frame of the mode: clocks, Escape, the title input, the warp timer and the
// follow camera.
#include "rt/rt_cam_keys.h"
#include "rt/rt_game.h"
#include "tests/modes/orvane/orva_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

// A plain scene with no mode option, so arriving there does not switch the mode on again.
void add_scenes() {
    orvafix::add_project("update", {{"scenes/b.vscene", "veskdev-scene|v=1\nscene|name=B|kind=3d|nextid=1\n"}});
}

class OrvaUpdate : public OrvaTest {
protected:
    // Sets ov_on directly instead of entering, so no level or assets are loaded and untouched keys
    // still read -12345 in the checks.
    OrvaUpdate() {
        add_scenes();
        project("update");
        rt::put(k::ov_on, 1);
    }
    void title() { rt::put(k::ov_screen, rt::text("title")); }
    // Replaces the pressed keys on each call, so a press lasts for one frame unless it is passed
    // again.
    void frame(double dt, std::initializer_list<const char*> pressed = {}) {
        input.pressed.clear();
        for (const char* p : pressed) input.pressed.insert(p);
        orva_update(dt);
    }
};

// The step of 0.2 is cut to 0.05 before any clock uses it: ov_t becomes 0.05, the fade, at 2 a
// second, 0.1, and the warp timer 0.1 + 0.05 = 0.15.
TEST_F(OrvaUpdate, ALongFrameCountsAsAtMostFiftyMilliseconds) {
    title();
    rt::put(k::ov_warp_t, 0.1);
    frame(0.2);
    EXPECT_DOUBLE_EQ(n(k::ov_t), 0.05);
    EXPECT_DOUBLE_EQ(n(k::ov_fade), 0.1);
    EXPECT_DOUBLE_EQ(n(k::ov_warp_t), 0.15);
    EXPECT_EQ(n(k::ov_frame), 1);
    // Cancels the warp; otherwise the next twenty frames would run it to its end and switch scene.
    // Those frames would bring the fade to 2.1, so reading 1 shows that it is capped.
    rt::put(k::ov_warp_t, -1);
    for (int i = 0; i < 20; i++) frame(0.05);
    EXPECT_EQ(n(k::ov_fade), 1);
    EXPECT_EQ(n(k::ov_clock), -12345);  // title frames leave the slow clock alone
}

TEST_F(OrvaUpdate, NothingWhileOff) {
    rt::put(k::ov_on, 0);
    frame(0.05);
    EXPECT_EQ(n(k::ov_t), -12345);
    EXPECT_TRUE(plat.calls.empty());
}

// The same key press is tried with the embedded flag on and then off; the quit flag stays unset
// the first time.
TEST_F(OrvaUpdate, EscapeQuitsOnlyOutsideTheEditor) {
    title();
    rt::put(rt::keys::game_embedded, 1.0);
    frame(0.05, {"escape"});
    EXPECT_EQ(n(rt::keys::game_quit), -12345);
    rt::put(rt::keys::game_embedded, 0.0);
    frame(0.05, {"escape"});
    EXPECT_EQ(n(rt::keys::game_quit), 1);
    EXPECT_EQ(n(k::ov_frame), 2);  // the rest of the frame still ran
    frame(0.05, {"f11"});
    EXPECT_EQ(plat.of("plat_screenshot"), (std::vector<std::string>{"orva"}));
}

TEST_F(OrvaUpdate, TheTitleClickCountsAfterHalfASecond) {
    title();
    // The target is stored decoded: %3D in the option becomes "=" in ov_warp_to.
    options("next=scenes/b%3Dc.vscene");
    input.buttons[0] = true;
    double before = 0;
    // The button is held from the first frame. In steps of 0.04 the clock reads 0.48 after twelve
    // frames and 0.52 after thirteen, and the warp starts in that thirteenth. The limit of 30 ends
    // the loop if it does not start at all.
    for (int i = 0; i < 30 && n(k::ov_warp_t) < 0; i++) {
        before = rt::get(k::ov_t);
        frame(0.04);
    }
    EXPECT_GT(n(k::ov_t), 0.5);
    EXPECT_LE(before, 0.5);
    EXPECT_EQ(n(k::ov_warp_t), 0);
    EXPECT_EQ(s(k::ov_warp_to), "scenes/b=c.vscene");
}

TEST_F(OrvaUpdate, EnterStartsTheWarpOnceToTheHub) {
    title();
    frame(0.05, {"return"});
    EXPECT_EQ(n(k::ov_warp_t), 0);
    EXPECT_EQ(s(k::ov_warp_to), "scenes/hub.vscene");
    // The second press comes with a different target. The timer moves on from 0 to 0.05 instead of
    // restarting, and the first target stays.
    options("next=scenes/other.vscene");
    frame(0.05, {"enter"});
    EXPECT_EQ(n(k::ov_warp_t), 0.05);
    EXPECT_EQ(s(k::ov_warp_to), "scenes/hub.vscene");
}

TEST_F(OrvaUpdate, TheWarpLeavesTheModeThenSwitchesScene) {
    // 0.48 + 0.05 = 0.53 takes the timer past the point where the scene switches.
    rt::put(k::ov_warp_t, 0.48);
    rt::put(k::ov_warp_to, rt::text("scenes/b.vscene"));
    rt::put(k::ov_roll_v, 5);
    // -1 stands for a portal with no voice and is skipped, so just 5 and 6 are stopped.
    push(k::sp_v, {-1, 6});
    frame(0.05);
    EXPECT_EQ(plat.of("plat_sample_stop"), (std::vector<std::string>{"5", "6"}));
    EXPECT_EQ(s(rt::keys::game_scene), "scenes/b.vscene");
    EXPECT_EQ(plat.count("plat_pfx_step"), 0u);  // no play step in that frame
    EXPECT_EQ(n(k::ov_bx), -12345);
}

// The mode is left before the scene is looked up, so a failed lookup ends with the mode off and a
// message.
TEST_F(OrvaUpdate, AWarpToAMissingSceneLeavesTheModeOff) {
    rt::put(k::ov_warp_t, 0.48);
    rt::put(k::ov_warp_to, rt::text("scenes/none.vscene"));
    frame(0.05);
    EXPECT_EQ(n(k::ov_on), 0);
    EXPECT_EQ(s(rt::keys::game_msg), "Scene not found: scenes/none.vscene");
}

TEST_F(OrvaUpdate, APlayFrameFollowsTheBall) {
    plat.floor = true;
    // The ball rests 1.5 above the floor, so a floor at 21.5 holds it at y = 20 through the step
    // and the camera figures come out whole.
    plat.floor_y = 21.5;
    rt::put(k::ov_bx, 10);
    rt::put(k::ov_by, 20);
    rt::put(k::ov_bz, 30);
    frame(0.05);
    // The camera sits 30 above the ball and 48 behind it: 20 - 30 = -10, as y points down, and 30
    // - 48 = -18. It is there after one frame, with no easing in. The pitch, atan2(30, 48), aims
    // it at the ball.
    EXPECT_EQ(n(rt::keys::cam_x), 10);
    EXPECT_EQ(n(rt::keys::cam_y), -10);
    EXPECT_EQ(n(rt::keys::cam_z), -18);
    EXPECT_EQ(n(rt::keys::cam_zd), 0.5);
    EXPECT_NEAR(n(rt::keys::cam_pitch), std::atan2(30, 48), 1e-12);
    EXPECT_DOUBLE_EQ(n(k::ov_clock), 0.05 * 0.06);
    EXPECT_EQ(plat.count("plat_pfx_rain"), 0u);
    EXPECT_EQ(plat.of("plat_pfx_step"), (std::vector<std::string>{"0.05 0 0 1000000 0"}));
    // Without stars there was no rain call. The 11 and 2 given here appear in the call's arguments
    // as first star and count.
    rt::put(k::ov_nstars, 2);
    rt::put(k::ov_star0, 11);
    frame(0.05);
    ASSERT_EQ(plat.count("plat_pfx_rain"), 1u);
    EXPECT_EQ(plat.of("plat_pfx_rain")[0], "-250 -110 270 410 -140 22 90.2 6 12.8 1.28 11 2 0.5 9371903 120");
}

}  // namespace
