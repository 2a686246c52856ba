// Yin and yang monsters: they fall, bounce off the level, keep a ground speed of 10,
// wander, and touch the ball for -10 or +10 hit points, at most once a second.
#include <cmath>

#include "modes/common/rt_lists.h"
#include "modes/common/rt_timers.h"
#include "modes/orvane/rt_orva.h"
#include "modes/orvane/rt_orva_keys.h"
#include "modes/orvane/rt_orva_util.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/store.h"

namespace modes {

using namespace orva;

namespace {

// Gravity is added to vy, so positive y is down. kWander is a rate per second: a monster turns
// about once every 3.3 seconds on average.
constexpr double kGravity = 9.8, kSpeed = 10, kWander = 0.3;

void hit(bool yin, double x, double y, double z) {
    rt::put(keys::ov_hurt_t, 1);
    // Held to 0 to 100: 95 plus 10 gives 100, and 5 minus 10 gives 0, which triggers the respawn
    // below.
    double hp = rt::clampf(rt::get(keys::ov_hp) + (yin ? -10 : 10), 0, 100);
    rt::put(keys::ov_hp, hp);
    if (yin)
        ov_sfx("boing00", 0.8, 1);
    else
        ov_sfx("pickup", 0.8, 1);
    double colour = yin ? rt::c_rgb(40, 40, 40) : rt::c_rgb(255, 255, 255);
    rt::plat_pfx_burst({x, y, z, 20, 10, 0.6, 1, 0, colour, rt::c_rgb(255, 0, 128), 0, 0, 0, 0, 0});
    if (rt::get(keys::ov_hp) <= 0) {
        // Out of hit points: the ball returns to its spawn point with full points and no speed, so
        // that it does not carry its old motion along. The score is untouched.
        rt::put(keys::ov_hp, 100);
        Value p = rt::get_value(keys::ov_spawn, nums({0, 0, 0}));
        rt::put(keys::ov_bx, item(p, 0));
        rt::put(keys::ov_by, item(p, 1));
        rt::put(keys::ov_bz, item(p, 2));
        rt::put(keys::ov_vx, 0);
        rt::put(keys::ov_vy, 0);
        rt::put(keys::ov_vz, 0);
    }
}

}  // namespace

void ov_monsters(double dt) {
    // The ball's position is read once. A respawn inside the loop does not update it, but the hit
    // has then set ov_hurt_t, which blocks further hits in this call.
    double bx = rt::get(keys::ov_bx), by = rt::get(keys::ov_by), bz = rt::get(keys::ov_bz);
    count_down(keys::ov_hurt_t, dt);
    Value coll = rt::get_value(keys::ov_coll.name, rt::num(keys::ov_coll.dflt));
    for (double i = 0; i < rt::list_len(keys::sm_x); i++) {
        double s = lists::item(keys::sm_s, i);
        // Gravity changes the speed before the move uses it: from rest with dt 0.1, vy becomes
        // 0.98 and y grows by 0.098.
        double vx = lists::item(keys::sm_vx, i), vy = lists::item(keys::sm_vy, i) + kGravity * dt, vz = lists::item(keys::sm_vz, i);
        double x = lists::item(keys::sm_x, i) + vx * dt, y = lists::item(keys::sm_y, i) + vy * dt, z = lists::item(keys::sm_z, i) + vz * dt;
        Contact c = sphere_contact(coll, x, y, z, 0.5 * s);
        if (c.touched) {
            x = c.x;
            y = c.y;
            z = c.z;
            double d = vx * c.nx + vy * c.ny + vz * c.nz;
            // Only a monster moving into the surface is turned; one already leaving would
            // otherwise be sent back in. The factor 2 mirrors the motion, while 1.6 dampens the
            // vertical part: landing on a flat floor at vy 10 gives -6.
            if (d < 0) {
                vx -= 2 * d * c.nx;
                vy -= 1.6 * d * c.ny;
                vz -= 2 * d * c.nz;
            }
        }
        double h = std::sqrt(vx * vx + vz * vz);
        // Brings the ground speed back to 10 after a bounce and keeps the direction: (3, 4)
        // becomes (6, 8). Near zero there is no direction to scale, and the division is avoided.
        if (h > 0.01) {
            vx = vx / h * kSpeed;
            vz = vz / h * kSpeed;
        }
        if (rand01() < dt * kWander) {
            double a = rand01() * 6.283;
            vx = std::cos(a) * kSpeed;
            vz = std::sin(a) * kSpeed;
        }
        rt::list_set(keys::sm_x, i, rt::num(x));
        rt::list_set(keys::sm_y, i, rt::num(y));
        rt::list_set(keys::sm_z, i, rt::num(z));
        rt::list_set(keys::sm_vx, i, rt::num(vx));
        rt::list_set(keys::sm_vy, i, rt::num(vy));
        rt::list_set(keys::sm_vz, i, rt::num(vz));
        // Grows with the monster: 2 units at size 1, 2.5 at size 2.
        double reach = 1.5 + 0.5 * s;
        double dx = x - bx, dy = y - by, dz = z - bz;
        if (dx * dx + dy * dy + dz * dz < reach * reach && rt::get(keys::ov_hurt_t) <= 0)
            hit(lists::item(keys::sm_yin, i) > 0.5, x, y, z);
    }
}

}  // namespace modes
