// The ball record: a ball riding on the paddle, a ball added in flight, removal, and
// the current ball speed with SLOW applied.
#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "modes/common/rt_lists.h"
#include "rt/store.h"

namespace modes {

namespace {

constexpr double kSlowFactor = 0.62;
// A riding ball sits this far in front of the paddle's z at the start.
constexpr double kRideZ = 0.7;

void push_ball(double x, double z, double vx, double vz, double stuck) {
    lists::push(keys::bl_x, x);
    lists::push(keys::bl_z, z);
    lists::push(keys::bl_vx, vx);
    lists::push(keys::bl_vz, vz);
    lists::push(keys::bl_stuck, stuck);
}

}  // namespace

void bk_new_ball_on_paddle() {
    push_ball(rt::get(keys::bk_px), rt::get(keys::bk_pz) + kRideZ, 0, 0, 1);
    lists::push(keys::bl_off, (rt::rand01() - 0.5) * 0.6);
}

void bk_add_ball(double x, double z, double vx, double vz) {
    if (rt::list_len(keys::bl_x) >= kMaxBalls) return;
    push_ball(x, z, vx, vz, 0);
    lists::push(keys::bl_off, 0);
}

void bk_ball_del(double i) {
    for (std::string_view list : keys::ball_lists) rt::list_del(list, i);
}

double bk_ball_speed() {
    double s = rt::get(keys::bk_speed);
    return rt::get(keys::bk_t_slow) > 0 ? s * kSlowFactor : s;
}

}  // namespace modes
