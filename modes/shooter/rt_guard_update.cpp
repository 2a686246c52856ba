// The guards' behaviour per frame: timers, sight checks at random short intervals,
// then by state: flinch, patrol or stand, engage (rush or aim and fire) or search,
// and once dead the weapon drop.
#include <cmath>
#include <string>
#include <string_view>

#include "modes/common/rt_world.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "modes/shooter/rt_guard.h"
#include "modes/shooter/rt_guard_keys.h"
#include "rt/rt_game.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

using rt::num;

constexpr double kSightRange = 34, kSightCone = 1.1, kNoticeAlways = 2.5, kEyeHeight = 1.6;
constexpr double kEngageRange = 26, kRushRange = 12, kHardRushRange = 5;
constexpr double kPatrolSpeed = 1.4, kPatrolReached = 0.15, kSearchReached = 0.4;
constexpr double kWalkRate = 6.2, kRunRate = 11;
// How long a guard waits at the spot where it lost the player before it heads for
// where the player is now.
constexpr double kSearchWait = 2.5;

double col(double i, std::string_view column) { return rt::to_num(gget(i, column)); }
void add(double i, std::string_view column, double d) { gset(i, column, col(i, column) + d); }

struct Player {
    double x, y, z, eye;
};

void sight_check(double i, const Player& p, double gx, double gy, double gz) {
    double dx = p.x - gx, dz = p.z - gz;
    double dist = std::sqrt(dx * dx + dz * dz);
    bool seen = false;
    if (rt::get(keys::fp_dead) < 0.5 && dist < kSightRange) {
        double diff = gd_wrap(rt::atan2(dx, dz) - col(i, "yaw"));
        if (std::fabs(diff) < kSightCone || col(i, "st") > 0.5 || dist < kNoticeAlways)
            seen = ray_clear(gx, gy - kEyeHeight, gz, p.x, p.eye, p.z);
    }
    gset(i, "los", seen ? 1 : 0);
    if (!seen) return;
    if (col(i, "st") < 0.5) gset(i, "aim", 0.7 - 0.15 * fps_diff());
    gset(i, "st", 1);
    gset(i, "lx", p.x);
    gset(i, "lz", p.z);
}

void patrol_or_stand(double i, double dt) {
    std::vector<double> pts = gd_patrol_points(i);
    if (pts.size() >= 4) {
        double n = std::floor(pts.size() / 2.0);
        double k = std::fmod(col(i, "pi"), n);
        if (!(k >= 0)) k = 0;  // a counter edited into a negative or NaN starts the route again
        size_t at = static_cast<size_t>(k) * 2;
        double rem = gd_walk_to(i, pts[at], pts[at + 1], kPatrolSpeed, dt);
        add(i, "ph", kWalkRate * dt);
        gd_set_anim(i, "walk");
        if (rem < kPatrolReached) gset(i, "pi", k + 1);
        return;
    }
    gd_set_anim(i, "idle");
    double t = col(i, "at");
    if (std::fmod(std::floor(t / 4), 2) > 0.5) {
        double ry = rt::to_num(rt::nd_get(col(i, "node"), "ry"));
        gd_face(i, ry + 0.02 * std::sin(t), dt);
    }
}

void engage_or_search(double i, double dt, const Player& p, double dx, double dz, double dist) {
    double spd = 4.2 + 0.4 * fps_diff();
    if (col(i, "los") > 0.5 && dist < kEngageRange) {
        gd_face(i, rt::atan2(dx, dz), 8 * dt);
        bool hard_rush = dist > kHardRushRange && fps_diff() > 1.5 && std::fmod(std::floor(col(i, "at") / 2), 3) == 2;
        if (dist > kRushRange || hard_rush) {
            gd_walk_to(i, p.x, p.z, 0.75 * spd, dt);
            add(i, "ph", kRunRate * dt);
            gd_set_anim(i, "run");
            return;
        }
        gd_set_anim(i, "aim");
        add(i, "aim", -dt);
        add(i, "cd", -dt);
        if (col(i, "aim") <= 0 && col(i, "cd") <= 0) gd_fire(i, p.x, p.y, p.z, p.eye, dist);
        return;
    }
    double rem = gd_walk_to(i, col(i, "lx"), col(i, "lz"), spd, dt);
    add(i, "ph", kRunRate * dt);
    if (rem >= kSearchReached) {
        gd_set_anim(i, "run");
        return;
    }
    // Arrived: stand, and after a while go on to where the player is now.
    gd_set_anim(i, "idle");
    if (col(i, "at") > kSearchWait) {
        gset(i, "lx", p.x);
        gset(i, "lz", p.z);
    }
}

void death_drop(double i) {
    if (!(col(i, "at") > 0.9) || !(col(i, "drop") < 0.5)) return;
    gset(i, "drop", 1);
    double row = col(i, "node");
    double gx = rt::to_num(rt::nd_get(row, "px")), gz = rt::to_num(rt::nd_get(row, "pz"));
    double yaw = col(i, "yaw"), df = col(i, "df");
    double f = rt::to_num(rt::sc_get("floor", num(0)));
    fx_decal(gx - 0.9 * df * std::sin(yaw), f, gz - 0.9 * df * std::cos(yaw), 2, 3, 0.55 + 0.25 * rt::rand01());
    double w = gd_weapon(i);
    std::string name = "Dropped ";
    name += fps_wname(w);
    double n = rt::game_spawn(rt::text("box"), rt::text(name), gx + 0.6 * std::sin(yaw), f - 0.15,
                              gz + 0.6 * std::cos(yaw));
    rt::nd_set(n, "tag", rt::text("pickup"));
    for (std::string_view size : {"sx", "sy", "sz"}) rt::nd_set(n, size, num(0.15));
    std::string ex = "item=";
    ex += fps_wkey(w);
    ex += ";amount=";
    ex += rt::display(num(fps_wget(w, "mag")));
    rt::nd_set(n, "ex", rt::text(ex));
}

}  // namespace

void gd_update_all(double dt, double px, double py, double pz, double eye) {
    const Player p{px, py, pz, eye};
    for (double i = 0; i < rt::list_len(keys::gd_node); i++) {
        add(i, "at", dt);
        gset(i, "fl", rt::max(0, col(i, "fl") - dt));
        gset(i, "ht", rt::max(0, col(i, "ht") - dt));
        if (col(i, "st") > 1.5) {
            death_drop(i);
            continue;
        }
        double row = col(i, "node");
        double gx = rt::to_num(rt::nd_get(row, "px")), gy = rt::to_num(rt::nd_get(row, "py")),
               gz = rt::to_num(rt::nd_get(row, "pz"));
        double dx = px - gx, dz = pz - gz;
        double dist = std::sqrt(dx * dx + dz * dz);
        add(i, "lc", -dt);
        if (col(i, "lc") <= 0) {
            gset(i, "lc", 0.25 + 0.1 * rt::rand01());
            sight_check(i, p, gx, gy, gz);
        }
        if (col(i, "ht") > 0) gd_set_anim(i, "hit");
        else if (col(i, "st") < 0.5) patrol_or_stand(i, dt);
        else engage_or_search(i, dt, p, dx, dz, dist);
    }
}

}  // namespace modes
