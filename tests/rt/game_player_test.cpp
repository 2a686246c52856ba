#include <cmath>
#include <functional>
#include <numbers>

#include "rt/rt_cam.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_game_player.h"
#include "tests/rt/play_fixture.h"

namespace {

using namespace runtime;
using namespace rt;

const double pi = std::numbers::pi;

class Player : public PlayTest {
protected:
    // The actor tagged "player" (speed 6, half-extents 0.45 x 1 x 0.45) standing on
    // the floor at y 0, grounded.
    double hero = -1;
    Player() {
        hero = node("actor", 0, -1, 0, 0.45, 1, 0.45);
        put(keys::pl_ground, 1);
    }
    void step(double dt) { game_player_update(dt); }
    double at(std::string_view col) { return num_at(hero, col); }
};

TEST_F(Player, WalksRelativeToTheCameraAndFacesTheMove) {
    struct Case {
        const char* name;
        double yaw;
        std::vector<const char*> held;
        double dx, dz, ry;
    };
    const double d = 0.6 / std::sqrt(2.0);
    const Case cases[] = {
        {"forward at yaw 0 goes +z", 0, {"w"}, 0, 0.6, 0},
        {"diagonal keeps the speed", 0, {"w", "d"}, d, d, pi / 4},
        {"forward at yaw pi/2 goes +x", pi / 2, {"up"}, 0.6, 0, pi / 2},
        {"left at yaw 0 goes -x", 0, {"a"}, -0.6, 0, -pi / 2},
        {"no input keeps the facing", 0, {}, 0, 0, 1.25},
    };
    for (const Case& c : cases) {
        set(hero, "px", 0);
        set(hero, "pz", 0);
        set(hero, "ry", 1.25);
        cam_set(0, 0, 0, c.yaw, 0, 2);
        input.held.clear();
        for (const char* k : c.held) input.held.insert(k);
        step(0.1);
        EXPECT_NEAR(at("px"), c.dx, 1e-12) << c.name;
        EXPECT_NEAR(at("pz"), c.dz, 1e-12) << c.name;
        EXPECT_NEAR(at("ry"), c.ry, 1e-12) << c.name;
        EXPECT_EQ(at("py"), -1) << c.name;
        EXPECT_EQ(get(keys::pl_ground), 1) << c.name;
    }
}

TEST_F(Player, SpeedBelowHalfWalksAtHalf) {
    set(hero, "d", 0.1);
    input.held.insert("w");
    step(1);
    EXPECT_NEAR(at("pz"), 0.5, 1e-12);
}

TEST_F(Player, JumpsOnlyFromTheGroundAndNotInTheShooter) {
    struct Case {
        const char* name;
        double grav, ground;
        bool space, pad, fps;
        double vy;  // after one step of 0.01 s
    };
    const double launch = -std::sqrt(2 * 9 * 2.2);
    const Case cases[] = {
        {"space on the ground", 9, 1, true, false, false, launch + 0.09},
        {"gamepad button 0", 9, 1, false, true, false, launch + 0.09},
        {"in the air", 9, 0, true, false, false, 0},  // falls onto the floor again
        {"shooter mode on", 9, 1, true, false, true, 0},
        // A negative gravity launches at 0 instead of the root of a negative number.
        {"negative gravity", -9, 1, true, false, false, -0.09},
    };
    for (const Case& c : cases) {
        set(hero, "py", -1);
        sc_set("grav", num(c.grav));
        put(keys::pl_vy, 0);
        put(keys::pl_ground, c.ground);
        put("fps_on", c.fps ? 1 : 0);
        plat.answers[rt::PlatOp::gamepad_button] = boolean(c.pad);
        input.pressed.clear();
        if (c.space) press("space");
        step(0.01);
        EXPECT_NEAR(get(keys::pl_vy), c.vy, 1e-12) << c.name;
        EXPECT_TRUE(std::isfinite(at("py"))) << c.name;
        bool rising = c.vy < 0;
        EXPECT_NEAR(at("py"), rising ? -1 + c.vy * 0.01 : -1, 1e-12) << c.name;
        EXPECT_EQ(get(keys::pl_ground), rising ? 0 : 1) << c.name;
    }
}

// The player against one solid: where it ends and whether it stands.
struct SolidCase {
    const char* name;
    std::function<void(PlayTest&)> build;  // adds the solid
    double px, py, vy;                      // the player before the step (z 0)
    double want_px, want_py, want_pz;
    bool grounded;
};

TEST_F(Player, StandsOnSolidsAndIsPushedOutOfBoxes) {
    auto box = [](double x, double y, double z, double sx, double sy, double sz, std::string_view tag = "") {
        return [=](PlayTest& g) {
            double r = g.node("box", x, y, z, sx, sy, sz);
            if (!tag.empty()) set(r, "tag", tag);
        };
    };
    const SolidCase cases[] = {
        // Feet 0.5 above the top (-0.5) before the step, falling: lands on it.
        {"lands from above", box(0, 0, 0, 1, 0.5, 1), 0, -2, 10, 0, -1.5, 0, true},
        // Walking on the floor into a box whose top is 0.05 above the feet: steps up.
        {"steps up 0.05", box(0, 0.45, 0, 0.5, 0.5, 5), -0.9, -1, 0, -0.9, -1.05, 0, true},
        // Top 0.1 above the feet: no landing, pushed out along x.
        {"pushed out by a 0.1 ledge", box(0, 0.4, 0, 0.5, 0.5, 5), -0.9, -1, 0, -0.95, -1, 0, true},
        // Equal penetrations in x and z push along z.
        {"tie pushes along z", box(0.9, -1, 0.9, 0.5, 2, 0.5), 0, -1, 0, 0, -1, -0.05, true},
        {"untagged plane is ignored",
         [](PlayTest& g) { g.node("plane", 0, -3, 0, 10, 0.02, 10); }, 0, -4.2, 40, 0, -1, 0, true},
        {"plane tagged solid carries",
         [](PlayTest& g) { set(g.node("plane", 0, -3, 0, 10, 0.02, 10), "tag", "solid"); }, 0, -4.2, 10, 0,
         -4.05, 0, true},
        {"pickup box is ignored", box(0, -3, 0, 1, 0.5, 1, "pickup"), 0, -4.8, 40, 0, -1, 0, true},
        {"deco box is ignored", box(0, -3, 0, 1, 0.5, 1, "deco"), 0, -4.8, 40, 0, -1, 0, true},
        {"sphere tagged solid is ignored",
         [](PlayTest& g) { set(g.node("sphere", 0, -3, 0, 1, 0.5, 1), "tag", "solid"); }, 0, -4.8, 40, 0, -1, 0,
         true},
        {"hidden box is ignored",
         [](PlayTest& g) { set(g.node("box", 0, -3, 0, 1, 0.5, 1), "vis", 0); }, 0, -4.8, 40, 0, -1, 0, true},
        // Feet deeper than 0.08 below the top never land: pushed out (a tie, so along z).
        {"feet below the top are pushed out", box(0, 0, 0, 1, 0.5, 1), 0, -1.3, 0, 0, -1.21, -1.45, false},
    };
    for (const SolidCase& c : cases) {
        sc_new(text("Test"), text("3d"));
        sc_set("floor", num(0));
        hero = node("actor", c.px, c.py, 0, 0.45, 1, 0.45);
        c.build(*this);
        put(keys::pl_vy, c.vy);
        step(0.1);
        EXPECT_NEAR(at("px"), c.want_px, 1e-9) << c.name;
        EXPECT_NEAR(at("py"), c.want_py, 1e-9) << c.name;
        EXPECT_NEAR(at("pz"), c.want_pz, 1e-9) << c.name;
        EXPECT_EQ(get(keys::pl_ground), c.grounded ? 1 : 0) << c.name;
    }
}

TEST_F(Player, SolidsMoveWithTheirKeyframesAndParents) {
    // A box keyframed from x 20 to x 0 over one second, under a group turned half a
    // turn and moved to x 10: at the timeline time 1 it sits at x 10.
    double group = node("empty", 10, 0, 0);
    set(group, "ry", pi);
    double b = node("box", 20, -3, 0, 1, 0.5, 1);
    set(b, "par", num_at(group, "id"));
    key_add(num_at(b, "id"), "px", 0, 20, text("linear"));
    key_add(num_at(b, "id"), "px", 1, 0, text("linear"));
    set(hero, "px", 10);
    set(hero, "py", -5);
    put(keys::pl_vy, 10);
    put(keys::game_tl_t, 1);
    step(0.1);
    EXPECT_NEAR(at("py"), -4.5, 1e-9);
    EXPECT_EQ(get(keys::pl_ground), 1);
}

TEST_F(Player, HitHooksForEveryOverlappingScriptedNodeButTriggers) {
    double hidden = node("box", 0.5, -1, 0, 0.2, 0.2, 0.2);
    set(hidden, "vis", 0);
    set(hidden, "scr", "coin");
    double trig = node("trigger", 0, -1, 0);
    set(trig, "scr", "zone");
    double far = node("sphere", 5, -1, 0, 0.2, 0.2, 0.2);
    set(far, "scr", "far");
    step(0.1);
    step(0.1);  // every step of the overlap, not only the first
    std::string once = "hook hit coin " + std::to_string(int(hidden)) + " 0.1 " + std::to_string(int(hero));
    EXPECT_EQ(log(), (std::vector<std::string>{once, once}));
}

TEST_F(Player, NothingWithoutAPlayer) {
    sc_new(text("Empty"), text("3d"));
    double b = node("box", 0, 0, 0);
    put(keys::pl_vy, 3);
    step(0.1);
    EXPECT_EQ(get(keys::pl_vy), 3);
    EXPECT_EQ(num_at(b, "px"), 0);
    EXPECT_TRUE(plat.calls.empty());
}

}  // namespace
