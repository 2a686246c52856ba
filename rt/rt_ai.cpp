/*
 * Moves scene nodes one frame at a time by reading and writing their position and yaw columns.
 * Patrol, wander and chase choose a target point and leave the actual step to ai_seek; flee does
 * its own. What must last between frames, such as the patrol index, wander target and home, sits
 * in the state store under a key made from the node's id, so the functions hold no state
 * themselves. The behaviour-tree calls keep a handle but run nothing.
 */
#include "rt/rt_ai.h"

#include <cmath>
#include <string>

#include "rt/rt_ai_keys.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/rt_table.h"

using namespace runtime;

namespace rt {

namespace {

// Seek arrival, patrol advance, wander constants.
constexpr double arrive = 0.001;
// Compared with the distance left after the step, so a point counts as reached in the same call
// that gets close enough.
constexpr double patrol_reached = 0.05;
constexpr double full_turn = 6.2831853;
constexpr double chase_home_radius = 4;

// Uses the node's id, not its row number: prefix "ai_pt_" and id 7 give "ai_pt_7".
std::string node_key(std::string_view prefix, double i) {
    std::string key(prefix);
    display(key, nd_id(i));
    return key;
}

double col(double i, std::string_view c) { return to_num(nd_get(i, c)); }

double item(const Value& list, double k) { return to_num(list_index_get(list, k)); }

Value pair(double a, double b) {
    Value items[2] = {Value::number(a), Value::number(b)};
    return list_value_new(items, 2);
}

// The player: the first actor tagged "player", -1 when there is none.
double player_row() {
    // Scans from row 0 and stops at the first match, so with several tagged actors the lowest row
    // wins.
    double n = nd_count();
    for (double p = 0; p < n; p++)
        if (scene_store::is_text(nd_get(p, "kind"), "actor") && scene_store::is_text(nd_get(p, "tag"), "player"))
            return p;
    return -1;
}

}  // namespace

double ai_dist(double i, double j) {
    Vec3 a = nd_world_pos(i), b = nd_world_pos(j);
    double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return rt_sqrt(dx * dx + dy * dy + dz * dz);
}

double ai_dist_xz(double i, double j) {
    Vec3 a = nd_world_pos(i), b = nd_world_pos(j);
    double dx = a.x - b.x, dz = a.z - b.z;
    return rt_sqrt(dx * dx + dz * dz);
}

// The world direction goes into the stored (local) yaw; no parent yaw is taken off.
void ai_face(double i, double j) {
    Vec3 a = nd_world_pos(i), b = nd_world_pos(j);
    // With x before z, yaw 0 faces +z and a target straight along +x gives a quarter turn.
    nd_set(i, "ry", Value::number(atan2(b.x - a.x, b.z - a.z)));
}

double ai_seek(double i, double tx, double tz, double speed, double dt) {
    double x = col(i, "px"), z = col(i, "pz");
    double dx = tx - x, dz = tz - z, d = rt_sqrt(dx * dx + dz * dz);
    // Also keeps the divisions by d below away from zero.
    if (d < arrive) return 0;
    // Capped at d so the node never overshoots. From (0, 0) to (3, 4) at speed 5 and dt 0.1, d is
    // 5 and the step 0.5: the node moves to (0.3, 0.4) and 4.5 is returned.
    double step = min(d, speed * dt);
    nd_set(i, "px", Value::number(x + dx / d * step));
    nd_set(i, "pz", Value::number(z + dz / d * step));
    nd_set(i, "ry", Value::number(atan2(dx, dz)));
    return d - step;
}

void ai_flee(double i, double fx, double fz, double speed, double dt) {
    double x = col(i, "px"), z = col(i, "pz");
    double dx = x - fx, dz = z - fz, d = rt_sqrt(dx * dx + dz * dz);
    // There is no usable direction this close, so +x is put in; dz stays, but is under 0.001.
    if (d < arrive) {
        dx = 1;
        d = 1;
    }
    nd_set(i, "px", Value::number(x + dx / d * speed * dt));
    nd_set(i, "pz", Value::number(z + dz / d * speed * dt));
    nd_set(i, "ry", Value::number(atan2(dx, dz)));
}

double ai_patrol(double i, const Value& points, double speed, double dt) {
    // Two numbers make a point, so an odd last one is ignored: 5 numbers give 2 points.
    double n = rt_floor(length(points) / 2);
    if (n < 1) return 0;
    std::string key = node_key(keys::ai_patrol_index, i);
    double k = get(key, 0);
    if (k >= n) k = 0;  // the store keeps the old index until the next arrival
    double r = ai_seek(i, item(points, 2 * k), item(points, 2 * k + 1), speed, dt);
    // Wraps after the last point: with n 3, index 2 goes to 0. The walk to the next point starts
    // on the next call, and r still measures the old one.
    if (r < patrol_reached) put(key, std::fmod(k + 1, n));
    return r;
}

// The three rand calls come in this order: angle, distance, next pick.
double ai_wander(double i, double hx, double hz, double radius, double speed, double dt) {
    std::string target_key = node_key(keys::ai_wander_target, i);
    std::string next_key = node_key(keys::ai_wander_next, i);
    double now = get(keys::game_t);
    // A target reached early is kept until its time runs out, so the node waits there.
    if (!has(target_key) || now > get(next_key, 0)) {
        // Angle and distance are drawn in separate statements because C++ leaves the order of
        // evaluating arguments open.
        double a = rand01() * full_turn;
        double r = rand01() * radius;
        put(target_key, pair(hx + rt_cos(a) * r, hz + rt_sin(a) * r));
        put(next_key, now + 2 + rand01() * 3);
    }
    Value target = get_value(target_key, pair(hx, hz));
    return ai_seek(i, item(target, 0), item(target, 1), speed, dt);
}

bool ai_chase(double i, double radius, double speed, double dt) {
    double p = player_row();
    if (p >= 0) {
        Vec3 a = nd_world_pos(i), b = nd_world_pos(p);
        double dx = a.x - b.x, dz = a.z - b.z;
        // Strictly closer: a player exactly at radius is not chased.
        if (rt_sqrt(dx * dx + dz * dz) < radius) {
            ai_seek(i, b.x, b.z, speed, dt);
            return true;
        }
    }
    std::string home_key = node_key(keys::ai_home, i);
    Value home = get_value(home_key, list_new());
    // No home stored yet: the node's position at its first call without a chase becomes home, and
    // later calls here keep it.
    if (list_items(home).size() < 2) {
        home = pair(col(i, "px"), col(i, "pz"));
        put(home_key, home);
    }
    ai_wander(i, item(home, 0), item(home, 1), chase_home_radius, speed * 0.5, dt);
    return false;
}

double ai_bt_handle(double i) {
    std::string key = node_key(keys::ai_bt, i);
    // The first query stores -1, so the key exists from then on.
    if (!has(key)) put(key, -1);
    return get(key, -1);
}

// No behaviour-tree runner on this system: ticking any handle does nothing.
Value ai_bt_tick(double) { return empty_text(); }

}  // namespace rt
