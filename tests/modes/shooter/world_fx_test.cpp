// Impact effects: the decal ring, the particle cap and motion, flash-light lives.
#include <cmath>

#include "modes/common/rt_world.h"
#include "modes/common/rt_world_keys.h"
#include "rt/rt_game_keys.h"
#include "tests/modes/shooter/world_fixture.h"

namespace {

using namespace modes;

// Exercises the effect lists without drawing: decals, particles and flash lights are each stored
// as parallel lists in the store, and the tests read them back with at() and nums(). Decals fill a
// ring of 64 entries whose position is kept in dc_next, particles are capped at 90 with the oldest
// dropped, and fx_update moves particles and counts down the lives of particles and lights. Up is
// negative y throughout, so falling makes y and vy grow.
class Effects : public WorldTest {
protected:
    // One particle of the kind at (x, y, z) with the given velocity and life.
    static void particle(double kind, double x, double y, double z, double vx, double vy, double vz, double life) {
        // A burst of one with no speed or spread appends a single particle at the end of the
        // lists. Its velocity and life are then overwritten, which removes the random part.
        fx_burst(x, y, z, 1, kind, 0, 0, 0, 0, 0);
        double i = rt::list_len(keys::pt_x) - 1;
        rt::list_set(keys::pt_vx, i, rt::num(vx));
        rt::list_set(keys::pt_vy, i, rt::num(vy));
        rt::list_set(keys::pt_vz, i, rt::num(vz));
        rt::list_set(keys::pt_l, i, rt::num(life));
    }
    static double at(std::string_view key, double i) { return rt::to_num(rt::list_get(key, i)); }
};

TEST_F(Effects, ResetEmptiesEveryListButTheSolids) {
    box(0, 0, 0, 1, 1, 1);
    fx_solids_build();
    fx_decal(0, 0, 0, 2, 0, 0.1);
    fx_burst(0, 0, 0, 3, 1, 0, -1, 0, 1, 1);
    fx_light(0, 0, 0, 0, 1, 1, 1);
    // Both this value and the -1 default in the check below differ from 0, so only a reset that
    // really stores 0 passes.
    rt::put(keys::dc_next, 9);
    fx_reset();
    for (std::string_view key : keys::fx_lists) EXPECT_EQ(rt::list_len(key), 0) << key;
    EXPECT_EQ(rt::get(keys::dc_next.name, -1), 0);
    EXPECT_EQ(rt::list_len(keys::fx_solids), 1);
}

TEST_F(Effects, DecalsSitOffTheirFaceAndRingAfter64) {
    rt::put(rt::keys::game_t, 7.5);
    const double off = 0.012;
    struct Case {
        double face, x, y, z;
    };
    // Faces run -x, +x, -y, +y, -z, +z, and the decal moves 0.012 out along its own. Any movement
    // for face 6 would show as a nonzero coordinate.
    const Case faces[] = {{0, -off, 0, 0}, {1, off, 0, 0}, {2, 0, -off, 0}, {3, 0, off, 0},
                          {4, 0, 0, -off}, {5, 0, 0, off}, {6, 0, 0, 0}};
    for (const Case& c : faces) {
        // Emptying the list puts every case in entry 0, where the extra 0.0004 per entry is still
        // zero.
        fx_reset();
        fx_decal(0, 0, 0, c.face, 1, 0.2);
        EXPECT_DOUBLE_EQ(at(keys::dc_x, 0), c.x) << c.face;
        EXPECT_DOUBLE_EQ(at(keys::dc_y, 0), c.y) << c.face;
        EXPECT_DOUBLE_EQ(at(keys::dc_z, 0), c.z) << c.face;
    }
    EXPECT_EQ(at(keys::dc_t, 0), 7.5);
    EXPECT_EQ(at(keys::dc_k, 0), 1);
    EXPECT_EQ(at(keys::dc_s, 0), 0.2);

    fx_reset();
    for (int i = 0; i < 64; i++) fx_decal(i, 0, 0, 2, 0, 0.1);
    EXPECT_EQ(rt::list_len(keys::dc_x), 64);
    EXPECT_DOUBLE_EQ(at(keys::dc_y, 63), -(0.012 + 0.0004 * 63));
    fx_decal(100, 0, 0, 2, 3, 0.5);  // the 65th replaces the oldest
    EXPECT_EQ(rt::list_len(keys::dc_x), 64);
    EXPECT_EQ(at(keys::dc_x, 0), 100);
    // The offset goes on counting past the wrap: 0.012 + 0.0004 x 64 = 0.0376, against 0.0372 for
    // entry 63. The newest decal therefore lies outermost although it sits in entry 0.
    EXPECT_DOUBLE_EQ(at(keys::dc_y, 0), -(0.012 + 0.0004 * 64));
    EXPECT_EQ(at(keys::dc_k, 0), 3);
    EXPECT_EQ(at(keys::dc_x, 1), 1);
    EXPECT_EQ(rt::get(keys::dc_next), 1);
    // These fill entries 1 to 63 with x from 200 to 262, which brings the ring back to entry 0.
    for (int i = 0; i < 63; i++) fx_decal(200 + i, 0, 0, 2, 0, 0.1);
    fx_decal(300, 0, 0, 2, 0, 0.1);  // the 129th: entry 0 again
    EXPECT_EQ(at(keys::dc_x, 0), 300);
    EXPECT_EQ(at(keys::dc_x, 63), 262);
    EXPECT_EQ(rt::get(keys::dc_next), 1);
}

TEST_F(Effects, BurstDrawsFivePerParticleAndKeepsTheNewest90) {
    reseed();
    struct Want {
        double vx, vy, vz, l;
    };
    std::vector<Want> want;
    // Replays the five draws per particle in order: speed, the x, y and z spread, then life. Speed
    // is scaled by 0.5 to 1.5, the spread adds up to half of 3 either way, and life runs from 0.5
    // to 1.1. Each draw has to keep its place, since the values are compared exactly.
    for (int i = 0; i < 100; i++) {
        double s = 2 * (0.5 + rand_next());
        double vx = 1 * s + (rand_next() - 0.5) * 3;
        double vy = -1 * s + (rand_next() - 0.5) * 3;
        double vz = 0 * s + (rand_next() - 0.5) * 3;
        double q = 0.5 + rand_next() * 0.6;
        want.push_back({vx, vy, vz, q});
    }
    // This is draw 501, so the burst must have made all 500 draws, including those for the ten
    // particles it dropped.
    double after = rand_next();
    reseed();
    fx_burst(1, -2, 3, 100, 3, 1, -1, 0, 2, 3);
    EXPECT_EQ(rand_next(), after);
    ASSERT_EQ(rt::list_len(keys::pt_x), 90);
    for (int i = 0; i < 90; i++) {  // the first 10 of the burst are gone
        const Want& w = want[i + 10];
        EXPECT_EQ(at(keys::pt_vx, i), w.vx) << i;
        EXPECT_EQ(at(keys::pt_vy, i), w.vy) << i;
        EXPECT_EQ(at(keys::pt_vz, i), w.vz) << i;
        EXPECT_EQ(at(keys::pt_l, i), w.l) << i;
    }
    EXPECT_EQ(at(keys::pt_x, 89), 1);
    EXPECT_EQ(at(keys::pt_k, 89), 3);

    fx_reset();
    fx_burst(0, 0, 0, 2, 2, 0, 0, 0, 1, 1);  // casings and smoke have fixed lives
    fx_burst(0, 0, 0, 1, 4, 0, 0, 0, 1, 1);
    EXPECT_EQ(nums(keys::pt_l), (std::vector<double>{1.6, 1.6, 1.2}));
    // A count of zero or less adds nothing.
    fx_burst(0, 0, 0, 0, 1, 0, 0, 0, 1, 1);
    fx_burst(0, 0, 0, -3, 1, 0, 0, 0, 1, 1);
    EXPECT_EQ(rt::list_len(keys::pt_x), 3);
}

TEST_F(Effects, FloorResponsePerKind) {
    // Particles that hit the floor come to rest at y = -0.01, just above it.
    const double dt = 0.1, ground = -0.01;
    particle(2, 0, -0.05, 0, 1, 2, -1, 1.0);    // casing bounces
    particle(1, 0, -0.05, 0, 1, 2, -1, 1.0);    // spark stops
    particle(0, 0, -0.05, 0, 1, 2, -1, 0.9);    // blood drop with life to spare
    particle(0, 0, -0.05, 0, 1, 2, -1, 0.15);   // blood drop nearly gone
    particle(4, 0, -0.05, 0, 0, 1, 0, 1.0);     // smoke launched downward
    particle(1, 0, -3, 0, 0, 0, 0, 1.0);        // a spark in the air just falls
    fx_update(dt);
    double vy = 2 + 9.8 * dt;
    // Gravity comes first: 2 + 9.8 x 0.1 = 2.98. The bounce then turns it into -0.35 x 2.98 =
    // -1.043, and the sideways speed drops to 0.6 of its value.
    EXPECT_DOUBLE_EQ(at(keys::pt_vy, 0), -0.35 * vy);
    EXPECT_DOUBLE_EQ(at(keys::pt_vx, 0), 0.6);
    EXPECT_DOUBLE_EQ(at(keys::pt_vz, 0), -0.6);
    EXPECT_DOUBLE_EQ(at(keys::pt_x, 0), 0.06);  // moved with the velocity after the bounce
    EXPECT_EQ(at(keys::pt_y, 0), ground);
    EXPECT_DOUBLE_EQ(at(keys::pt_l, 0), 0.9);
    EXPECT_EQ(at(keys::pt_vy, 1), 0);
    EXPECT_DOUBLE_EQ(at(keys::pt_vx, 1), 0.3);
    // Landing cuts a blood drop's life to 0.12 at most. The next drop has only 0.15 - 0.1 = 0.05
    // left, which is shorter and so is kept.
    EXPECT_DOUBLE_EQ(at(keys::pt_l, 2), 0.12);
    EXPECT_DOUBLE_EQ(at(keys::pt_l, 3), 0.15 - dt);
    EXPECT_DOUBLE_EQ(at(keys::pt_vy, 4), 1 - 0.6 * dt);
    EXPECT_DOUBLE_EQ(at(keys::pt_y, 4), -0.05 + (1 - 0.6 * dt) * dt);  // through the floor plane
    // The speed is updated before the position, so the first step already falls 9.8 x 0.1 x 0.1 =
    // 0.098.
    EXPECT_DOUBLE_EQ(at(keys::pt_y, 5), -3 + 9.8 * dt * dt);
    // Three more seconds outlast every remaining life, and particles whose time is up must leave
    // the lists.
    for (int i = 0; i < 30; i++) fx_update(dt);
    EXPECT_EQ(rt::list_len(keys::pt_x), 0);
}

TEST_F(Effects, SmokeSlowsThenRisesAndLivesRunOut) {
    particle(4, 0, 0, 0, 0, 1, 0, 5);
    // Smoke gains 0.6 of upward speed per second, so over 2 seconds vy goes from 1 to about -0.2
    // and the smoke is rising.
    for (int i = 0; i < 20; i++) fx_update(0.1);
    EXPECT_LT(at(keys::pt_vy, 0), 0);
    EXPECT_NEAR(at(keys::pt_l, 0), 3, 1e-9);

    fx_light(0, 0, 0, 0, 2.2, 7, 0.05);
    fx_light(1, 0, 0, 0, 2.2, 7, 0.2);
    // The first light reaches exactly 0 and is removed, so the second one moves to entry 0 and its
    // columns have to move together.
    fx_update(0.05);
    EXPECT_EQ(nums(keys::fl_x), (std::vector<double>{1}));
    EXPECT_DOUBLE_EQ(at(keys::fl_l, 0), 0.15);
    EXPECT_EQ(at(keys::fl_i, 0), 2.2);
}

}  // namespace
