// Weapon switching, reloading and the trigger, driven frame by frame through the
// weapon step with scripted keys and mouse button.
#include <cmath>

#include "modes/common/rt_world.h"
#include "modes/shooter/rt_guard.h"
#include "rt/core_keys.h"
#include "rt/rt_cam.h"
#include "tests/modes/shooter/fps_fixture.h"

namespace {

using namespace modes;

// These tests call the weapon step or the fire function directly, without the rest of the player
// update, so the fixture sets the camera that shots are aimed from. Entering the mission supplies
// a pistol with 7 rounds loaded and 21 in reserve. Tests that add guards or boxes must enter
// again, since guards and solids are gathered at that point, and then set the camera anew.
class Weapons : public FpsTest {
protected:
    Weapons() {
        player(0, 0);
        fps_enter();
        rt::cam_set(0, -1.5, 0, 0, 0, 0.3);
    }
    // Pressed keys last for exactly one step; held keys and mouse buttons persist until the test
    // changes them.
    void step(double dt, std::initializer_list<const char*> pressed = {}) {
        in.pressed.clear();
        for (const char* k : pressed) in.pressed.insert(k);
        fps_weapons(dt);
        in.pressed.clear();
    }
};

TEST_F(Weapons, SwitchingByKeysAndCycles) {
    const struct {
        const char* what;
        std::initializer_list<const char*> keys;
        double wheel, from, to;
    } cases[] = {
        {"key 1 is the fists", {"1"}, 0, 1, 0},
        {"key 2 the pistol", {"2"}, 0, 0, 1},
        {"key 5 not owned", {"5"}, 0, 1, 1},
        {"e wraps to the fists", {"e"}, 0, 1, 0},
        {"e again back to the pistol", {"e"}, 0, 0, 1},
        {"wheel down cycles back", {}, -1, 1, 0},
        {"q and e together", {"q", "e"}, 0, 1, 1},
    };
    for (const auto& c : cases) {
        rt::put(keys::fp_w, c.from);
        // Zeroing the timer in each case means the final check can pass only if the last case
        // itself started it.
        rt::put(keys::fp_switch_t, 0);
        // The wheel value is written even when it is 0, or the -1 of an earlier case could carry
        // over.
        rt::put(rt::keys::scroll, c.wheel);
        step(0.016, c.keys);
        EXPECT_EQ(n("fp_w"), c.to) << c.what;
    }
    // Back and forth in one frame still restarts the switch timer.
    EXPECT_EQ(n("fp_switch_t"), 2);
}

TEST_F(Weapons, ReloadCompletesOrIsLostToASwitch) {
    rt::put("fp_own4", 1);
    rt::put("fp_mag4", 2);
    rt::put("fp_res4", 10);
    rt::put(keys::fp_w, 4);
    step(0.016, {"r"});
    EXPECT_EQ(n("fp_reload"), 2);
    // Twenty steps would cover the 2 s on paper; the extra one absorbs any rounding left by
    // repeated subtraction of 0.1.
    for (int i = 0; i < 21; i++) step(0.1);
    EXPECT_EQ(n("fp_reload"), 0);
    // Only the missing rounds move: 5 - 2 = 3 leave the reserve, 10 - 3 = 7.
    EXPECT_EQ(fps_mag(4), 5);
    EXPECT_EQ(fps_res(4), 7);

    rt::put("fp_mag1", 1);
    step(0.016, {"2"});
    step(0.016, {"r"});
    EXPECT_NEAR(n("fp_reload"), 1.1, 1e-12);
    step(1.0);
    step(0.016, {"5"});  // 0.1 s before the reload ends
    EXPECT_EQ(n("fp_reload"), 0);
    EXPECT_NEAR(n("fp_cd"), 0.25 - 0.016, 1e-12);  // the cooldown runs in the switch frame
    // This passes the moment the dropped reload would have finished, so the unchanged ammunition
    // shows it was cancelled and not merely delayed.
    step(0.2);
    EXPECT_EQ(fps_mag(1), 1);
    EXPECT_EQ(fps_res(1), 21);
}

TEST_F(Weapons, SmgHeldFiresEverySixthFrame) {
    fps_give(2, 200);
    rt::put(keys::fp_w, 2);
    rt::put(keys::fp_cd, 0);
    in.buttons[0] = true;
    std::vector<int> shot_frames;
    for (int f = 0; f < 19; f++) {
        double before = n("fp_shots");
        step(1.0 / 60);
        if (n("fp_shots") > before) shot_frames.push_back(f);
    }
    // The cooldown is 0.085 s: five frames of 1/60 give 0.083, just short, and the sixth gives
    // 0.1.
    EXPECT_EQ(shot_frames, (std::vector<int>{0, 6, 12, 18}));
}

TEST_F(Weapons, PistolFiresOncePerPress) {
    in.buttons[0] = true;
    step(0.016);
    EXPECT_EQ(n("fp_shots"), 1);
    EXPECT_EQ(fps_mag(1), 6);
    for (int f = 0; f < 30; f++) step(0.016);
    EXPECT_EQ(n("fp_shots"), 1);
    in.buttons[0] = false;
    // A step with the button up is needed, because the pistol fires again only after it has seen a
    // release.
    step(0.016);
    in.buttons[0] = true;
    step(0.016);
    EXPECT_EQ(n("fp_shots"), 2);
    // Ctrl pulls the trigger too.
    in.buttons[0] = false;
    step(0.3);
    in.held.insert("rctrl");
    step(0.016);
    EXPECT_EQ(n("fp_shots"), 3);
}

TEST_F(Weapons, EmptyMagazineReloadsOrWaits) {
    rt::put("fp_mag1", 0);
    in.buttons[0] = true;
    step(0.016);
    EXPECT_EQ(n("fp_shots"), 0);
    EXPECT_NEAR(n("fp_reload"), 1.1, 1e-12);
    rt::put("fp_reload", 0);
    // With no reserve there is nothing to reload, so the next pull only sets a 0.3 s wait.
    rt::put("fp_res1", 0);
    in.buttons[0] = false;
    step(0.016);
    in.buttons[0] = true;
    step(0.016);
    EXPECT_EQ(n("fp_cd"), 0.3);
    EXPECT_EQ(n("fp_reload"), 0);
}

TEST_F(Weapons, ShotsHitGuardsConsolesAndWalls) {
    // A guard 5 ahead: a pistol shot to the body.
    guard(0, 5);
    double wall = box(0, -1, 10, 3, 1, 0.2);
    double console = box(2, -1.5, 5, 0.3, 0.5, 0.3, "console");
    fps_enter();
    rt::cam_set(0, -1.2, 0, 0, 0, 0.3);
    fps_fire(1);
    EXPECT_EQ(n("fp_hits"), 1);
    EXPECT_EQ(rt::to_num(gget(0, "hp")), 100 - 34);
    EXPECT_EQ(n("fp_kick"), 1);
    // Past the dead guard to the wall: a hole, no hit.
    gset(0, "st", 2);
    fps_fire(1);
    EXPECT_EQ(n("fp_hits"), 1);
    // The wall is about 5 behind the guard, beyond the 3.5 reach of a blood mark, so the only
    // decal is this bullet hole.
    EXPECT_EQ(rt::list_len("dc_x"), 1);
    (void)wall;
    // Two pistol shots destroy a console at 60.
    double yaw = std::atan2(2, 5);
    // Yaw 0 looks along +z, so the angle to a target is atan2 of x over z.
    rt::cam_set(0, -1.5, 0, yaw, 0, 0.3);
    fps_fire(1);
    EXPECT_EQ(n(keys::indexed(keys::con_hp, console)), 26);
    // The first shot left 60 - 34 = 26, so another 34 finishes the console. Shooting the wreck
    // later adds a shot but no second console.
    fps_fire(1);
    EXPECT_EQ(rt::display(rt::nd_get(console, "tag")), "wreck");
    EXPECT_EQ(n("fp_cons"), 1);
    EXPECT_EQ(str("fp_msg"), "Console destroyed");
    fps_fire(1);
    EXPECT_EQ(n("fp_cons"), 1);
    EXPECT_EQ(n("fp_shots"), 5);
}

TEST_F(Weapons, ShotgunPelletsCountOneHitAndOneSmokePuff) {
    guard(0, 3);
    box(0, -1, 3.6, 3, 2, 0.2);
    fps_enter();
    rt::cam_set(0, -1.2, 0, 0, 0, 0.3);
    fps_fire(4);
    // All six pellets strike for 14 each, leaving 16, yet the trigger pull counts as one hit.
    EXPECT_EQ(rt::to_num(gget(0, "hp")), 100 - 6 * 14);
    EXPECT_EQ(n("fp_hits"), 1);
    gset(0, "st", 2);
    rt::list_clear("pt_k");
    // Marks and particles from the first blast must go, so the counts below belong to the second
    // alone: one hole per pellet, one puff in total.
    fx_reset();
    fps_fire(4);
    EXPECT_EQ(rt::list_len("dc_x"), 6);
    int smoke = 0;
    for (double k : nums("pt_k")) smoke += k == 4;
    EXPECT_EQ(smoke, 1);
}

TEST_F(Weapons, MeleeHitsEveryGuardInReach) {
    guard(-0.1, 1.0);
    guard(0.1, 1.4);
    guard(0, 3);
    fps_enter();
    rt::cam_set(0, -1.2, 0, 0, 0, 0.3);
    fps_fire(0);
    // Hits count guards here, so one swing scores 2 but is a single shot; the guard at 3 is out of
    // reach.
    EXPECT_EQ(n("fp_hits"), 2);
    EXPECT_EQ(n("fp_shots"), 1);
    EXPECT_EQ(n("fp_punch"), 1);
    EXPECT_EQ(rt::to_num(gget(2, "hp")), 100);
}

}  // namespace
