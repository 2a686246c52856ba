// The rolling ball and the monsters against a flat floor at y = 0 (solid below).
#include "tests/modes/orvane/orva_fixture.h"

namespace {

using namespace modes;
namespace k = modes::keys;

class OrvaBall : public OrvaTest {
protected:
    // The y axis points down, so heights above the floor are negative, upward speeds are negative
    // and gravity adds to vy.
    OrvaBall() {
        plat.floor = true;
        rt::put(k::ov_coll, 1);
    }
    // Writes the speed as well as the place; a call without speeds stops the ball, which lets a
    // test reuse it between steps.
    void ball(double x, double y, double z, double vx = 0, double vy = 0, double vz = 0) {
        rt::put(k::ov_bx, x);
        rt::put(k::ov_by, y);
        rt::put(k::ov_bz, z);
        rt::put(k::ov_vx, vx);
        rt::put(k::ov_vy, vy);
        rt::put(k::ov_vz, vz);
    }
    // Replaces the whole input state. Space goes into the pressed set only, and it stays there
    // over later updates until a test clears it.
    void keys(std::initializer_list<const char*> held, bool space = false) {
        input.held.clear();
        input.pressed.clear();
        for (const char* h : held) input.held.insert(h);
        if (space) input.pressed.insert("space");
    }
    // Adds one entry to each of the nine parallel lists, so that one index means the same monster
    // in all of them. A yin of 1 hurts the ball and 0 heals it.
    void monster(double x, double y, double z, double vx, double vy, double vz, double size, double yin) {
        push(k::sm_x, {x});
        push(k::sm_y, {y});
        push(k::sm_z, {z});
        push(k::sm_vx, {vx});
        push(k::sm_vy, {vy});
        push(k::sm_vz, {vz});
        push(k::sm_s, {size});
        push(k::sm_yin, {yin});
        push(k::sm_cd, {0});
    }
};

// The centre rests 1.5 above the floor, which is the ball's radius. Ten updates cover half a
// second, long enough for sinking or jitter to show.
TEST_F(OrvaBall, AtRestOnTheFloorItStaysPutAndGrounded) {
    ball(0, -1.5, 0);
    for (int i = 0; i < 10; i++) ov_ball_update(0.05);
    EXPECT_NEAR(n(k::ov_by), -1.5, 1e-12);
    EXPECT_NEAR(n(k::ov_vy), 0, 1e-12);
    EXPECT_EQ(n(k::ov_ground), 1);
    EXPECT_EQ(s(k::ov_rot), "<unset>");  // no turn, nothing written
}

// At y = -1.4 the ball is 0.1 deep in the floor. Arriving at 20 it leaves at three quarters of
// that, -15; arriving at 5 it just stops and makes no sound. All five bounce samples share handle
// 3, so the choice among them cannot change the result.
TEST_F(OrvaBall, HardContactsBounceSoftOnesStop) {
    plat.audio = true;
    for (int i = 0; i < 5; i++) rt::put("ov_sfx_boing0" + std::to_string(i), 3.0);
    // dt 0 makes one sub-step with no gravity: the contact alone shapes the speed.
    ball(0, -1.4, 0, 0, 20, 0);
    ov_ball_update(0);
    EXPECT_DOUBLE_EQ(n(k::ov_vy), -15);
    EXPECT_EQ(n(k::ov_ground), 1);
    std::vector<std::string> sounds = plat.of("plat_sample_play_pitch");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].substr(0, 6), "3 0.5 ");
    ball(0, -1.4, 0, 0, 5, 0);
    ov_ball_update(0);
    EXPECT_DOUBLE_EQ(n(k::ov_vy), 0);
    EXPECT_EQ(plat.count("plat_sample_play_pitch"), 1u);
}

// The first update runs without keys so that the ball is grounded before it jumps. The press then
// stays set, and each later update sees it as a new jump request.
TEST_F(OrvaBall, TwoJumpsThenNoneUntilGround) {
    ball(0, -1.5, 0);
    ov_ball_update(0.05);
    keys({}, true);
    ov_ball_update(0.05);
    EXPECT_EQ(n(k::ov_jumps), 1);
    EXPECT_LT(n(k::ov_vy), -30);
    EXPECT_EQ(n(k::ov_ground), 0);
    ov_ball_update(0.05);
    EXPECT_EQ(n(k::ov_jumps), 2);
    double vy = n(k::ov_vy);
    ov_ball_update(0.05);
    EXPECT_EQ(n(k::ov_jumps), 2);
    EXPECT_NEAR(n(k::ov_vy), vy + 78.48 * 0.05, 1e-9);  // only gravity: no third jump
}

// The character stands about 1.41 away on the ground plane, and only its x and z are filled in.
TEST_F(OrvaBall, SpaceNearACharacterTalksInsteadOfJumping) {
    push(k::sn_x, {1});
    push(k::sn_z, {1});
    ball(0, -1.5, 0);
    keys({}, true);
    ov_ball_update(0.05);
    EXPECT_EQ(n(k::ov_jumps), 0);
}

// Away from the floor, only the keys change the ground speed. One key of each pair wins outright,
// giving 25 * 0.05 = 1.25 on each axis; if the pairs cancelled out, both speeds would be 0.
TEST_F(OrvaBall, OppositeKeysTakeTheLaterOne) {
    plat.floor = false;
    ball(0, -100, 0);
    keys({"w", "s", "a", "d"});
    ov_ball_update(0.05);
    EXPECT_NEAR(n(k::ov_vz), -25 * 0.05, 1e-12);
    EXPECT_NEAR(n(k::ov_vx), 25 * 0.05, 1e-12);
}

// The brake keeps 0.18 of the speed per second, scaled to the step: 10 * 0.18^0.05 is about 9.18.
// The vertical check is a lower bound, -6.576.
TEST_F(OrvaBall, ShiftBrakesInTheAir) {
    plat.floor = false;
    ball(0, -100, 0, 10, -10, 0);
    keys({"shift"});
    ov_ball_update(0.05);
    EXPECT_NEAR(n(k::ov_vx), 10 * std::pow(0.18, 0.05), 1e-9);
    EXPECT_GT(n(k::ov_vy), -10 + 78.48 * 0.05 - 0.5);
}

// Falling raises y: 700.9 + 2 * 0.05 reaches 701 before gravity adds its share. The respawn copies
// ov_spawn and clears the speed, and voice 4 from ov_roll_v still gets its update.
TEST_F(OrvaBall, FallingOutRespawnsAtSevenHundredAndOne) {
    plat.floor = false;
    rt::put(k::ov_spawn, nums({1, 2, 3}));
    rt::put(k::ov_roll_v, 4);
    ball(0, 700.9, 0, 0, 2, 0);  // ends this update past 700
    ov_ball_update(0.05);
    EXPECT_EQ(s(k::ov_bx) + s(k::ov_by) + s(k::ov_bz), "123");
    EXPECT_EQ(n(k::ov_vy), 0);
    EXPECT_EQ(plat.of("plat_voice"), (std::vector<std::string>{"4 0 0.05"}));
}

TEST_F(OrvaBall, SpinAloneTurnsAboutTheVerticalAxis) {
    plat.floor = false;
    ball(0, 0, 0);
    rt::put(k::ov_bounds, nums({0, 0, 0, 0, 1e9, 0}));
    rt::put(k::ov_spin, 2);
    input.held.insert("shift");  // brake: no gravity-driven roll? vertical speed gives none anyway
    ov_ball_update(0.05);
    rt::Value rot = rt::get_value(k::ov_rot, rt::list_new());
    // The rotation is a 3x3 matrix stored row by row. Entry 4 is y on y, entry 1 mixes x with y,
    // and entry 2 mixes x with z, the one that a turn about y must change.
    EXPECT_NEAR(rt::to_num(rt::list_index_get(rot, 4)), 1, 1e-12);  // y axis kept
    EXPECT_NEAR(rt::to_num(rt::list_index_get(rot, 1)), 0, 1e-12);
    EXPECT_GT(std::fabs(rt::to_num(rt::list_index_get(rot, 2))), 0.01);
}

// This test has no fixture, so it starts the kernel itself before it builds any values.
TEST(OrvaRotation, HelpersGiveProperRotations) {
    kernel::kernel_ensure_init();
    auto at = [](const rt::Value& m, int i) { return rt::to_num(rt::list_index_get(m, i)); };
    rt::Value r = ov_axis_angle(0, 1, 0, M_PI / 2);
    const double want[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};
    for (int i = 0; i < 9; i++) EXPECT_NEAR(at(r, i), want[i], 1e-12) << i;
    rt::Value id = ov_rot_mul(ov_axis_angle(1, 0, 0, 0), ov_axis_angle(0, 0, 1, 0));
    EXPECT_EQ(rt::display(id), "[1, 0, 0, 0, 1, 0, 0, 0, 1]");
    rt::Value twice = ov_rot_mul(id, ov_hpr(0, 0, 0));
    // The rows of this matrix have length 2, yet the product's rows have length 1. ov_rot_mul
    // rescales its result, which keeps rounding errors from growing over many turns.
    rt::Value scaled = rt::list_new();
    for (double v : {2.0, 0.0, 0.0, 0.0, 0.0, 2.0, 0.0, -2.0, 0.0}) scaled = rt::list_append(scaled, rt::num(v));
    rt::Value unit = ov_rot_mul(twice, scaled);
    for (int row = 0; row < 3; row++)
        EXPECT_NEAR(std::hypot(at(unit, 3 * row), at(unit, 3 * row + 1), at(unit, 3 * row + 2)), 1, 1e-12);
    // ov_hpr takes degrees where ov_axis_angle takes radians, and its positive heading turns the
    // opposite way about y: the two corner entries swap signs compared with the quarter turn
    // above.
    rt::Value h = ov_hpr(90, 0, 0);
    const double want_h[9] = {0, 0, -1, 0, 1, 0, 1, 0, 0};
    for (int i = 0; i < 9; i++) EXPECT_NEAR(at(h, i), want_h[i], 1e-5) << i;
    EXPECT_EQ(rt::display(ov_m3(ov_hpr(0, 0, 0), 1, 2, 3)), "[1, 2, 3]");
}

// The ball is parked far off so that only the floor acts on the monster. With a dt of 0 there is
// no gravity, and 10 * 0.6 gives the -6.
TEST_F(OrvaBall, MonstersBounceOffTheFloorAtSixTenths) {
    ball(100, 0, 100);
    monster(0, -0.4, 0, 10, 10, 0, 1, 1);  // in the floor (radius 0.5), falling at 10
    ov_monsters(0);
    EXPECT_DOUBLE_EQ(at(k::sm_vy, 0), -6);
    EXPECT_DOUBLE_EQ(at(k::sm_vx, 0), 10);  // ground speed back at 10
}

// Both monsters sit on the ball, so either could hit. The first one takes the points to zero,
// respawns the ball and starts the one-second protection that stops the second.
TEST_F(OrvaBall, HitsCostOrGiveTenOncePerSecond) {
    plat.floor = false;
    ball(0, 0, 0);
    rt::put(k::ov_spawn, nums({7, 8, 9}));
    rt::put(k::ov_hp, 5);
    monster(0, 0, 0, 0, 0, 0, 1, 1);
    monster(0, 0, 0, 0, 0, 0, 1, 1);
    ov_monsters(0);
    EXPECT_EQ(n(k::ov_hp), 100);  // 5 - 10 reaches 0: respawn with full points
    EXPECT_EQ(s(k::ov_bx) + s(k::ov_by) + s(k::ov_bz), "789");
    EXPECT_EQ(plat.count("plat_pfx_burst"), 1u);  // the second monster of the frame does nothing
    EXPECT_EQ(n(k::ov_hurt_t), 1);
    ball(0, 0, 0);
    rt::put(k::ov_hurt_t, 0.01);
    // The timer goes from 0.01 to 0.005 here and to 0 in the next call. It is lowered before
    // touches are checked, so that next call already costs ten points.
    ov_monsters(0.005);
    EXPECT_EQ(n(k::ov_hp), 100);
    ov_monsters(0.005);  // protection over: the next touch counts
    EXPECT_EQ(n(k::ov_hp), 90);
}

// The reach is the ball's radius plus half the monster's size: 1.5 + 0.5 = 2 for size 1 and 1.5 +
// 1 = 2.5 for size 2. The distances lie 0.01 to either side of these limits. Healing from 95 stops
// at 100.
TEST_F(OrvaBall, YangHealsUpToAHundredAndSizeSetsTheReach) {
    plat.floor = false;
    struct Case {
        double hp, size, dist, want;
    };
    for (Case c : {Case{95, 1, 0, 100}, Case{100, 1, 0, 100}, Case{50, 2, 2.49, 60}, Case{50, 2, 2.51, 50},
                   Case{50, 1, 1.99, 60}, Case{50, 1, 2.01, 50}}) {
        for (std::string_view l : k::kListNames) rt::list_clear(l);
        // Protection left over from the case before would otherwise hide this case's touch.
        rt::put(k::ov_hurt_t, 0);
        rt::put(k::ov_hp, c.hp);
        ball(c.dist, 0, 0);
        monster(0, 0, 0, 0, 0, 0, c.size, 0);
        ov_monsters(0);
        EXPECT_EQ(n(k::ov_hp), c.want) << c.hp << " " << c.size << " " << c.dist;
    }
}

}  // namespace
