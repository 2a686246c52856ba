/*
 * Checks the ground movement helpers for scene nodes: seeking, fleeing, patrolling, wandering,
 * chasing, distances, facing and behaviour tree handles. Tests place nodes on the x-z plane, call
 * the helpers and compare the returned value, the node's position and yaw, and what the helpers
 * keep in the state store. Those store keys end in the node's number, so ai_pt_1 belongs to the
 * first node a test makes and ai_bt_3 to the third. Steps within a test build on the pose and
 * store left by earlier ones, so their order matters.
 */
#include <cmath>
#include <vector>

#include "rt/rt_ai.h"
#include "rt/rt_scene.h"
#include "runtime/builtins.h"
#include "runtime/run_context.h"
#include "tests/rt/rt_fixture.h"

using namespace runtime;

namespace {

using namespace rt;

// Yaw of a node facing +x, where 0 faces +z. Some checks compare it with plain equality, so it has
// to be the exact double nearest to pi / 2.
constexpr double half_pi = 1.5707963267948966;

class Ai : public RtTest {
protected:
    Ai() {
        sc_new(text("Field"), text("3d"));
        run_context().rand_state = kRandSeed;
    }
    // For a child, par takes the parent's nd_id, not the row that this returns.
    static double node(double x, double z, std::string_view kind = "box", double par = 0) {
        double row = nd_add(text(kind), text("N"), par);
        nd_set(row, "px", num(x));
        nd_set(row, "pz", num(z));
        nd_set(row, "tag", text(""));
        return row;
    }
    static std::vector<double> pose(double row) {
        return {to_num(nd_get(row, "px")), to_num(nd_get(row, "pz")), to_num(nd_get(row, "ry"))};
    }
    // Draws from the shared random state, so a test has to set rand_state back before the same
    // numbers can be replayed.
    static double rand_next() { return to_num(builtin_call("rand", 4, nullptr, 0)); }
    static Value points(std::initializer_list<double> p) {
        Value l = list_new();
        for (double d : p) l = list_append(l, num(d));
        return l;
    }
};

TEST_F(Ai, SeekAndFlee) {
    double n = node(0, 0);
    nd_set(n, "ry", num(0.3));
    EXPECT_EQ(ai_seek(n, 0.0005, 0, 5, 1), 0);
    EXPECT_EQ(pose(n), (std::vector<double>{0, 0, 0.3}));  // arrived: nothing written

    struct Case {
        double tx, tz, speed, dt, left;
        std::vector<double> pose;
    } cases[] = {
        {0, 10, 2, 0.5, 9, {0, 1, 0}},          // straight ahead on +z: yaw 0
        {10, 1, 100, 1, 0, {10, 1, half_pi}},    // a long step lands on the target
        {10, 3, 1, 1, 1, {10, 2, 0}},
    };
    // The cases share one node, so each starts where the one before ended. The second goes from
    // (0, 1) with 10 units to cover and a step of 100, yet stops on the target; the third goes
    // from (10, 1) towards (10, 3) with a step of 1 and has 1 left.
    for (const Case& c : cases) {
        EXPECT_NEAR(ai_seek(n, c.tx, c.tz, c.speed, c.dt), c.left, 1e-12);
        std::vector<double> got = pose(n);
        for (int k = 0; k < 3; k++) EXPECT_NEAR(got[k], c.pose[k], 1e-12) << c.tx << "," << c.tz;
    }

    double f = node(3, 4);
    ai_flee(f, 3, 4, 2, 0.5);  // on the point itself: along +x
    EXPECT_EQ(pose(f), (std::vector<double>{4, 4, half_pi}));
    // The node is at (4, 4) by now, so a step of 1 * 3 away from (4, 0) ends at z = 7.
    ai_flee(f, 4, 0, 1, 3);  // straight away, the step not limited
    EXPECT_NEAR(pose(f)[1], 7, 1e-12);
    EXPECT_NEAR(pose(f)[2], 0, 1e-12);
}

TEST_F(Ai, PatrolWalksItsPointsInTurn) {
    double n = node(5, 5);
    // Neither an empty list nor a lone number holds a full x, z pair, so the node stays put and no
    // index is stored.
    EXPECT_EQ(ai_patrol(n, points({}), 1, 1), 0);
    EXPECT_EQ(ai_patrol(n, points({7}), 1, 1), 0);
    EXPECT_EQ(pose(n)[0], 5);
    EXPECT_FALSE(has("ai_pt_1"));

    nd_set(n, "px", num(0));
    nd_set(n, "pz", num(0));
    Value route = points({0, 0, 10, 0, 99});  // an odd last number is ignored
    EXPECT_EQ(ai_patrol(n, route, 4, 1), 0);  // already at point 0: on to point 1
    EXPECT_EQ(get("ai_pt_1", -1), 1);
    EXPECT_EQ(ai_patrol(n, route, 4, 1), 6);
    EXPECT_EQ(ai_patrol(n, route, 4, 1), 2);
    EXPECT_NEAR(ai_patrol(n, route, 1.94, 1), 0.06, 1e-12);  // 0.06 short: keeps its index
    EXPECT_EQ(get("ai_pt_1", -1), 1);
    EXPECT_NEAR(ai_patrol(n, route, 4, 1), 0, 1e-12);
    EXPECT_EQ(get("ai_pt_1", -1), 0);  // after the last point, back to the first
    EXPECT_EQ(ai_patrol(n, route, 4, 1), 6);
    EXPECT_EQ(pose(n)[0], 6);

    put("ai_pt_1", 5);  // past the end: walked as point 0
    EXPECT_EQ(ai_patrol(n, route, 1, 1), 5);
    EXPECT_EQ(get("ai_pt_1", -1), 5);
}

TEST_F(Ai, WanderPicksWithThreeRandsInOrder) {
    // The draws must come in this order: angle, distance from the centre, then the delay before
    // the next pick. Declarators are evaluated left to right, so one declaration keeps it.
    double a = rand_next() * 6.2831853, r = rand_next() * 3, next = 2 + rand_next() * 3;
    run_context().rand_state = kRandSeed;
    double n = node(1, 1);
    put("game_t", 10);
    ai_wander(n, 1, 1, 3, 0.001, 1);
    Value target = get_value("ai_wt_1", Value::none());
    EXPECT_DOUBLE_EQ(to_num(list_get("ai_wt_1", 0)), 1 + std::cos(a) * r);
    EXPECT_DOUBLE_EQ(to_num(list_get("ai_wt_1", 1)), 1 + std::sin(a) * r);
    EXPECT_DOUBLE_EQ(get("ai_wn_1", 0), 10 + next);
    EXPECT_GE(next, 2);
    EXPECT_LT(next, 5);

    put("game_t", 10 + next);  // not strictly after the pick time: the same target
    // A step of 100 outreaches the wander radius of 3, so the node lands exactly on the kept
    // target.
    ai_wander(n, 1, 1, 3, 100, 1);
    EXPECT_DOUBLE_EQ(pose(n)[0], 1 + std::cos(a) * r);
    EXPECT_EQ(ai_wander(n, 1, 1, 3, 100, 1), 0);  // stands on it
    put("game_t", 10 + next + 0.01);
    ai_wander(n, 1, 1, 3, 0, 1);
    EXPECT_NE(to_num(list_get("ai_wt_1", 0)), 1 + std::cos(a) * r);
}

TEST_F(Ai, ChaseThePlayerOrWanderNearHome) {
    double guard = node(0, 0);
    EXPECT_FALSE(ai_chase(guard, 5, 2, 0.5));  // no player actor
    EXPECT_EQ(display(get_value("ai_home_1", Value::none())), "[0, 0]");
    for (int k = 0; k < 50; k++) {
        put("game_t", k * 0.5);
        ai_chase(guard, 5, 2, 0.5);
        double x = pose(guard)[0], z = pose(guard)[1];
        EXPECT_LE(std::sqrt(x * x + z * z), 4 + 1e-9);
    }
    nd_set(guard, "px", num(0));
    nd_set(guard, "pz", num(0));

    double player = node(5, 0, "actor");
    nd_set(player, "tag", text("player"));
    nd_set(player, "py", num(-40));  // height plays no part
    EXPECT_FALSE(ai_chase(guard, 5, 2, 0.5));  // exactly at the radius: not close enough
    // The call above may have moved the guard while wandering, so it is placed again, now 4.5 from
    // the player and inside the radius of 5.
    nd_set(guard, "px", num(0.5));
    nd_set(guard, "pz", num(0));
    EXPECT_TRUE(ai_chase(guard, 5, 2, 0.5));
    EXPECT_EQ(pose(guard), (std::vector<double>{1.5, 0, half_pi}));  // full speed
    EXPECT_EQ(display(get_value("ai_home_1", Value::none())), "[0, 0]");
}

TEST_F(Ai, DistancesFacingAndTreeHandles) {
    double origin = node(0, 0);
    double parent = node(0, 0, "empty");
    nd_set(parent, "ry", num(half_pi));
    double child = node(1, 0, "box", to_num(nd_id(parent)));
    EXPECT_EQ(ai_dist(origin, origin), 0);
    EXPECT_NEAR(ai_dist(origin, child), 1, 1e-12);
    EXPECT_NEAR(ai_dist_xz(origin, child), 1, 1e-12);
    nd_set(origin, "py", num(3));
    EXPECT_NEAR(ai_dist(origin, child), std::sqrt(10.0), 1e-12);
    // Yaw is atan2(0, -1), or pi. Using the child's local position (1, 0) would give half_pi
    // instead, which the distance checks above can't tell apart, since both positions are 1 unit
    // away.
    ai_face(origin, child);  // the child lies at (0, 0, -1)
    EXPECT_NEAR(to_num(nd_get(origin, "ry")), 2 * half_pi, 1e-12);

    EXPECT_EQ(ai_bt_handle(child), -1);
    EXPECT_EQ(get("ai_bt_3", 0), -1);
    put("ai_bt_3", 4);
    EXPECT_EQ(ai_bt_handle(child), 4);
    EXPECT_EQ(display(ai_bt_tick(child)), "");
}

}  // namespace
