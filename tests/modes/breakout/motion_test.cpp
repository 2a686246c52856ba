// Lasers, power-up capsules and their effects, debris flight and the camera.
#include <cmath>

#include "tests/modes/breakout/brick_fixture.h"

namespace {

using namespace modes;

// Moves shots, capsules, debris and the camera by calling their step functions directly on a
// started stage. The objects live in parallel lists, where one index names one object across the
// lists, so the helpers push to each list an object needs. A test places objects, runs a step with
// a chosen time and compares lists, timers and platform calls with numbers worked out by hand.
// Where the game draws random numbers, the test reseeds, draws the same numbers itself and reseeds
// again before the call.
class Motion : public BrickTest {
protected:
    Motion() { start(); }
    // Adds a shot to both lists at once; a value missing from one would pair later shots with the
    // wrong coordinate.
    static void shot(double x, double z) {
        rt::list_push(keys::lz_x, rt::num(x));
        rt::list_push(keys::lz_z, rt::num(z));
    }
    // Adds a capsule of kind k with age zero. The kind is the number that bk_apply_pu takes, so 2
    // is LASER and 3 is SLOW.
    static void capsule(double x, double z, double k) {
        for (auto [key, v] : {std::pair{keys::pu_x, x}, {keys::pu_z, z}, {keys::pu_k, k}, {keys::pu_t, 0.0}})
            rt::list_push(key, rt::num(v));
    }
};

TEST_F(Motion, LasersStrikeTheFirstBrickOnce) {
    double a = add_brick(0, 10, 0, 2);
    double b = add_brick(0.5, 10, 0, 2);
    double steel = add_brick(-4, 10, 2);
    shot(0.3, 9.2);   // both boxes: the lower index only
    shot(-4, 9.2);    // steel stops it unharmed
    shot(3, 19.0);    // past the far wall first, even beside a brick there
    add_brick(3, 19.1);
    shot(6, 1);       // flies on
    // Shots fly 30 units a second, so this step carries them 0.6: those from 9.2 reach 9.8, past
    // the bricks' near face at 9.6, and the last one goes from 1 to 1.6.
    bk_lasers_step(0.02);
    EXPECT_EQ(at(keys::bk_hp, a), 1);
    EXPECT_EQ(at(keys::bk_hp, b), 2);
    EXPECT_EQ(at(keys::bk_hp, steel), 1);
    EXPECT_EQ(at(keys::bk_alive, 3), 1);
    EXPECT_EQ(nums(keys::lz_x), (std::vector<double>{6}));
    EXPECT_DOUBLE_EQ(at(keys::lz_z, 0), 1.6);
    auto bursts = calls_of("plat_pfx_burst");
    size_t laser_sparks = 0;
    // Counts the bursts whose arguments 3 and 4 match a laser hit, leaving out other effects. The
    // two expected are for the first brick and the steel one; the shot at the far wall gives none.
    for (const auto& c : bursts) laser_sparks += c[3] == 10 && c[4] == 5;
    EXPECT_EQ(laser_sparks, 2u);
    // The crack's debris falls at the near face.
    EXPECT_NEAR(at(keys::db_z, 0), 9.6, 0.25);

    rt::put("bk_t_fire", 5);  // a fireball does not arm the lasers
    shot(-4, 9.2);
    bk_lasers_step(0.02);
    EXPECT_EQ(at(keys::bk_alive, steel), 1);
}

TEST_F(Motion, CapsulesSinkAndAreCaughtInsideTheStrictBox) {
    struct Case {
        double x, z, dt;
        bool caught;
    };
    // Paddle at (0, 0.5), half width 1.5: the box edges are exact in binary.
    const double edge_x = 1.5 + 0.55;
    // With dt 0 a capsule is tested where it was placed, and one lying exactly on an edge is
    // missed. The case from 1.1 is caught because the capsule moves first: 1.1 - 4.6 * 0.02 =
    // 1.008, below the edge at 1.05.
    const Case cases[] = {{0, 1.05, 0, false},      {0, 1.04, 0, true},   {edge_x, 0.5, 0, false},
                          {edge_x - 0.01, 0.5, 0, true}, {0, -0.05, 0, false}, {0, 1.1, 0.02, true},
                          {5, 0.5, 0, false}};
    for (const Case& c : cases) {
        // The laser timer tells whether the capsule was caught, so it must be zero again before
        // the next case.
        rt::put("bk_t_laser", 0);
        for (std::string_view list : keys::pu_lists) rt::list_clear(list);
        capsule(c.x, c.z, 2);
        bk_powerups_step(c.dt, 0, 0.5, 1.5);
        EXPECT_EQ(rt::get("bk_t_laser", 0) == 12, c.caught) << c.x << " " << c.z;
        EXPECT_EQ(rt::list_len(keys::pu_x), c.caught ? 0 : 1) << c.x << " " << c.z;
    }
    // The last case missed, so its capsule still holds index 0 and this one becomes index 1. It
    // sinks 4.6 * 0.5 = 2.3.
    capsule(0, 9, 2);
    bk_powerups_step(0.5, 0, 0.5, 1.5);
    EXPECT_DOUBLE_EQ(at(keys::pu_z, 1), 9 - 2.3);
    EXPECT_DOUBLE_EQ(at(keys::pu_t, 1), 0.5);
    EXPECT_DOUBLE_EQ(at(keys::pu_t, 0), 0.5);  // every capsule ages
    for (std::string_view list : keys::pu_lists) rt::list_clear(list);
    // One step takes it to -2.426, just below the limit of 0.6 - 3 = -2.4.
    capsule(0, -2.38, 3);  // sinks past pz - 3: gone, nothing applied
    bk_powerups_step(0.01, 0, 0.6, 1.3);
    EXPECT_EQ(rt::list_len(keys::pu_x), 0);
    EXPECT_EQ(rt::get("bk_t_slow", 0), 0);
    EXPECT_EQ(rt::get("bk_score", 0), 0);
}

TEST_F(Motion, PowerUpEffectsAndSounds) {
    with_audio();
    struct Case {
        double k;
        const char* key;
        double value;
        const char* sound;
    };
    // Kind 1 is left out because MULTIBALL needs balls and has its own test. SHRINK must stay
    // last, since the checks after the loop rely on it following EXPAND.
    const Case cases[] = {{0, "bk_t_expand", 15, "powerup"}, {2, "bk_t_laser", 12, "powerup"},
                          {3, "bk_t_slow", 10, "powerup"},   {4, "bk_t_fire", 8, "powerup"},
                          {5, "bk_t_catch", 15, "powerup"},  {6, "bk_barrier", 1, "powerup"},
                          {7, "bk_lives", 4, "oneup"},       {8, "bk_t_shrink", 10, "powerdown"}};
    // Indexed by kind; the empty entry holds the place of kind 1 so that the later names line up.
    const char* names[] = {"EXPAND", "", "LASER", "SLOW", "FIREBALL", "CATCH", "SHIELD", "EXTRA LIFE", "SHRINK"};
    for (const Case& c : cases) {
        plat.calls.clear();
        rt::put("bk_lives", 3);
        bk_apply_pu(c.k);
        EXPECT_EQ(rt::get(c.key, 0), c.value) << c.k;
        EXPECT_EQ(text_of("bk_msg"), names[static_cast<int>(c.k)]);
        EXPECT_EQ(sound_names(), (std::vector<std::string>{c.sound})) << c.k;
    }
    // The fallback of -1 tells a timer that was set to zero from one that is absent.
    EXPECT_EQ(rt::get("bk_t_expand", -1), 0);  // SHRINK ended EXPAND
    bk_apply_pu(0);
    EXPECT_EQ(rt::get("bk_t_shrink", -1), 0);  // and the reverse
    // Starting from 3, a refill gives 15 where adding would give 18.
    rt::put("bk_t_expand", 3);
    bk_apply_pu(0);
    EXPECT_EQ(rt::get("bk_t_expand", 0), 15);  // a second catch refills, never adds
}

TEST_F(Motion, MultiballSplitsEveryBallUpToEight) {
    ball(1, 8, 6, 8);
    bk_apply_pu(1);
    ASSERT_EQ(rt::list_len(keys::bl_x), 3);
    // Angles are measured from the z axis, hence x before z in atan2. The speed is hypot(6, 8) =
    // 10, and the two new balls leave at 0.45 radians to either side with the same speed.
    double a = std::atan2(6, 8);
    EXPECT_DOUBLE_EQ(at(keys::bl_vx, 1), std::sin(a + 0.45) * 10);
    EXPECT_DOUBLE_EQ(at(keys::bl_vz, 2), std::cos(a - 0.45) * 10);
    EXPECT_EQ(at(keys::bl_vx, 0), 6);  // the ball keeps its course
    // Three balls would split into nine, so this catch runs into the limit partway through.
    bk_apply_pu(1);
    EXPECT_EQ(rt::list_len(keys::bl_x), 8);
    // The message is emptied to show that a catch with no room left for new balls still announces
    // itself.
    rt::put("bk_msg", rt::text(""));
    bk_apply_pu(1);
    EXPECT_EQ(rt::list_len(keys::bl_x), 8);
    EXPECT_EQ(text_of("bk_msg"), "MULTIBALL");

    while (rt::list_len(keys::bl_x) > 0) bk_ball_del(0);
    bk_new_ball_on_paddle();
    // A ball held on the paddle has no course to turn, so the new ones get vx -3 and 3 with vz
    // equal to bk_speed. They start 0.2 beyond the held ball, which stays stuck.
    rt::put("bk_speed", 12);
    bk_apply_pu(1);
    EXPECT_EQ(nums(keys::bl_stuck), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(nums(keys::bl_vx), (std::vector<double>{0, -3, 3}));
    EXPECT_EQ(nums(keys::bl_vz), (std::vector<double>{0, 12, 12}));
    EXPECT_DOUBLE_EQ(at(keys::bl_z, 1), 0.6 + 0.7 + 0.2);
}

TEST_F(Motion, DebrisFallsBouncesAndExpires) {
    bk_debris(0, 0, 0, 1);
    // The values follow the order of db_lists: position, velocity, remaining life, colour and
    // size. Up is negative y, so the piece starts above the floor and moves upwards.
    const double v[9] = {0, -0.5, 0, 2, -3, 1, 0.5, 0, 0.1};
    for (int k = 0; k < 9; k++) rt::list_set(keys::db_lists[k], 0, rt::num(v[k]));
    double y = -0.5, vy = -3, x = 0, vx = 2, l = 0.5, bounced = 0;
    const double dt = 0.02;
    // A life of 0.5 lasts about 25 steps of 0.02, so 40 leave room for the piece to expire inside
    // the loop.
    for (int f = 0; f < 40; f++) {
        bk_debris_step(dt);
        l -= dt;
        // Life is reduced before the motion, and a piece that runs out is removed in that same
        // step.
        if (l <= 0) {
            EXPECT_EQ(rt::list_len(keys::db_x), 0) << f;
            break;
        }
        // The model repeats the order of the step: velocity first, then height, the bounce, and x
        // last, so that a bounce already slows x in its own frame. Another order would give
        // different numbers.
        vy += 22 * dt;
        y += vy * dt;
        if (y > -0.1) {
            y = -0.1;
            vy = -0.38 * std::fabs(vy);
            vx *= 0.7;
            bounced++;
        }
        x += vx * dt;
        EXPECT_DOUBLE_EQ(at(keys::db_y, 0), y) << f;
        EXPECT_DOUBLE_EQ(at(keys::db_vy, 0), vy) << f;
        EXPECT_DOUBLE_EQ(at(keys::db_x, 0), x) << f;
    }
    // Makes sure the run reached the floor, as the bounce would otherwise go untested.
    EXPECT_GT(bounced, 0);
    EXPECT_EQ(rt::list_len(keys::db_x), 0);
}

TEST_F(Motion, CameraSwaysShakesAndFliesIn) {
    rt::put("bk_state", rt::text("play"));
    rt::put("bk_px", 5);
    // Some 13 seconds of frames let the sway settle, so the check sees its end value and not a
    // point on the way.
    for (int f = 0; f < 400; f++) bk_camera(0.033);
    EXPECT_NEAR(rt::get("bk_cam_sway", 0), 0.3, 1e-9);
    EXPECT_NEAR(rt::get("cam_yaw", 0), 0.3, 1e-9);
    EXPECT_NEAR(rt::get("cam_pitch", 0), 0.9, 1e-12);

    rt::put("bk_px", 0);
    rt::put("bk_cam_sway", 0);
    bk_camera(0.033);
    EXPECT_NEAR(rt::get("cam_x", 0), 0, 1e-12);
    // The camera looks at (0, -0.5, 7.9) from 16.6 away at a pitch of 0.9, which puts it at about
    // y = -13.5 and z = -2.4.
    EXPECT_NEAR(rt::get("cam_y", 0), -0.5 - std::sin(0.9) * 16.6, 1e-12);
    EXPECT_NEAR(rt::get("cam_z", 0), 7.9 - std::cos(0.9) * 16.6, 1e-12);
    EXPECT_EQ(rt::get("cam_zd", 0), 1);

    rt::put("bk_pk", 1);
    bk_camera(0.033);
    EXPECT_NEAR(rt::get("cam_pitch", 0), 0.9 - 0.004, 1e-12);
    rt::put("bk_pk", 0);

    rt::put("bk_shake", 0.7);
    reseed();
    // The shake draws x before y. Each offset is a number within 0.5 of zero times 0.7 * 0.6, so
    // at most 0.21.
    double jx = (rt::rand01() - 0.5) * 0.7 * 0.6, jy = (rt::rand01() - 0.5) * 0.7 * 0.6;
    reseed();
    bk_camera(0.033);
    EXPECT_NEAR(rt::get("cam_x", 0), jx, 1e-12);
    EXPECT_NEAR(rt::get("cam_y", 0), jy - 0.5 - std::sin(0.9) * 16.6, 1e-12);
    rt::put("bk_shake", 0);

    rt::put("bk_state", rt::text("intro"));
    struct Case {
        double t, g;
    };
    // g is the square of the part of the 1.4 seconds still to come: at 0.7 it is 0.5 * 0.5 = 0.25,
    // and from 1.4 on it stays 0. At time 0 this gives a pitch of 1.15 and a distance of 25.6.
    const Case fly[] = {{0, 1}, {0.7, 0.25}, {1.4, 0}, {3, 0}};
    for (const Case& c : fly) {
        rt::put("bk_state_t", c.t);
        bk_camera(0.033);
        double pitch = 0.9 + 0.25 * c.g, dist = 16.6 + 9 * c.g;
        EXPECT_NEAR(rt::get("cam_pitch", 0), pitch, 1e-12) << c.t;
        EXPECT_NEAR(rt::get("cam_yaw", 0), 0.6 * c.g, 1e-12) << c.t;
        EXPECT_NEAR(rt::get("cam_y", 0), -0.5 - std::sin(pitch) * dist, 1e-12) << c.t;
    }
}

}  // namespace
