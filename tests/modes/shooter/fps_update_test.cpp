// The player update: pause and abort, timers, the death sequence and the world step's
// camera, driven with scripted keys and pointer.
#include <cmath>

#include "rt/rt_cam.h"
#include "tests/modes/shooter/fps_fixture.h"

namespace {

using namespace modes;

// These tests run whole frames through the player update and read the resulting keys and camera.
// The constructor places the player before entering the mission, because entering copies the yaw,
// here 0.5, from the player's node. Keys passed to a frame count as pressed for it, while those
// put in the held set stay down until the test clears them.
class Update : public FpsTest {
protected:
    Update() {
        me = player(0, 0, 0.5);
        rt::sc_set("ex", rt::text("mode=fps;obj=exit"));
        fps_enter();
    }
    double me;
};

TEST_F(Update, PauseKeysAndAbort) {
    const struct {
        const char* what;
        std::initializer_list<const char*> keys;
        double embedded;
        bool paused;
    } cases[] = {
        {"p", {"p"}, 0, true},
        {"tab", {"tab"}, 0, true},
        {"escape standalone", {"escape"}, 0, true},
        {"escape in the editor", {"escape"}, 1, false},
    };
    for (const auto& c : cases) {
        // The pause key toggles, so without this reset the second case would unpause.
        rt::put(keys::fp_paused, 0);
        rt::put(rt::keys::game_embedded, c.embedded);
        frame(0.016, c.keys);
        EXPECT_EQ(n("fp_paused") > 0.5, c.paused) << c.what;
    }
    rt::put(keys::fp_paused, 1);
    rt::put(keys::fp_msg_t, 2);
    frame(0.5);
    EXPECT_EQ(n("fp_msg_t"), 2);  // no timer runs while paused
    frame(0.5, {"p"});
    EXPECT_EQ(n("fp_paused"), 0);
    // The frame that lifts the pause already runs the timers: 2 - 0.5 = 1.5.
    EXPECT_EQ(n("fp_msg_t"), 1.5);
    frame(0.016, {"p", "q"});
    EXPECT_FALSE(fps_on());
    EXPECT_EQ(str("gs_fail"), "Mission aborted");
}

TEST_F(Update, LookClampsAndPlacesTheCamera) {
    in.held.insert("pageup");
    // Five seconds of turning is enough to reach the limit, and pitch then stays at exactly -1.3.
    for (int i = 0; i < 100; i++) frame(0.05);
    EXPECT_EQ(n("fp_pitch"), -1.3);
    in.held.clear();
    in.held.insert("right");
    frame(0.1);
    // Turning runs at 2.2 radians a second, so 0.1 s adds 0.22.
    EXPECT_NEAR(n("fp_yaw"), 0.5 + 0.22, 1e-12);
    EXPECT_NEAR(rt::cam_y(), col(me, "py") - 0.85 * 0.9, 1e-12);  // the eye, no bob standing still
    EXPECT_EQ(n("fp_speed"), 0);
    frame(0);  // dt 0: no movement, no division by zero
    EXPECT_EQ(n("fp_speed"), 0);
}

TEST_F(Update, DeathSinksTheViewAndFailsAfterThreeAndAHalfSeconds) {
    rt::put(keys::fp_hp, 10);
    fps_hurt(50);
    // Seven halves add up to 3.5 without rounding error, so the boundary is met exactly.
    for (int i = 0; i < 7; i++) frame(0.5);
    EXPECT_EQ(n("fp_dead_t"), 3.5);
    EXPECT_TRUE(fps_on());  // 3.5 exactly is not yet past
    // Y grows downward, so adding 1.3 lowers the eye.
    EXPECT_NEAR(rt::cam_y(), -0.85 * 0.9 + 1.3, 1e-12);
    EXPECT_NEAR(rt::cam_pitch(), -0.9, 1e-12);
    frame(0.01);
    EXPECT_FALSE(fps_on());
    EXPECT_EQ(str("gs_fail"), "Agent killed in action");
}

TEST_F(Update, NoPlayerRunsOnlyTheTimers) {
    // The player is found by its tag, so retagging the node leaves the update without one.
    rt::nd_set(me, "tag", rt::text("crowd"));
    rt::put(keys::fp_intro_t, 1);
    rt::put("cam_x", 99);
    frame(0.25);
    EXPECT_EQ(n("fp_intro_t"), 0.75);
    EXPECT_EQ(rt::cam_x(), 99);
}

}  // namespace
