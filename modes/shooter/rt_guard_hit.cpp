// Hits on guards: the three hit zones (head sphere, body and legs boxes fixed to the
// guard's position, not its heading or pose) and the damage, blood, hit reaction or
// death a hit brings.
#include <cmath>

#include "modes/common/rt_world.h"
#include "modes/shooter/rt_fps_keys.h"
#include "modes/shooter/rt_guard.h"
#include "rt/plat_os.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

// By zone: head, body, legs.
constexpr double kMultiplier[] = {5, 1, 0.65};
constexpr double kBurstHeight[] = {1.62, 1.2, 0.5};

double col(double i, std::string_view column) { return rt::to_num(gget(i, column)); }

// Zones other than 0 and 1 are the legs (callers pass 0, 1 or 2).
size_t zone_row(double zone) { return zone == 0 ? 0 : zone == 1 ? 1 : 2; }

}  // namespace

GuardRay gd_ray(double i, double ox, double oy, double oz, double dx, double dy, double dz) {
    if (col(i, "st") >= 1.5) return {-1, 0};
    double row = col(i, "node");
    double px = rt::to_num(rt::nd_get(row, "px")), py = rt::to_num(rt::nd_get(row, "py")),
           pz = rt::to_num(rt::nd_get(row, "pz"));
    double h = ray_sphere(ox, oy, oz, dx, dy, dz, px, py - 1.63, pz, 0.15);
    double t1 = ray_box(ox, oy, oz, dx, dy, dz, px - 0.24, py - 1.5, pz - 0.24, px + 0.24, py - 0.92, pz + 0.24);
    GuardRay best{h, 0};
    // The body wins over the head only when struck more than 0.05 nearer.
    if (t1 >= 0 && (h < 0 || t1 < h - 0.05)) best = {t1, 1};
    double t2 = ray_box(ox, oy, oz, dx, dy, dz, px - 0.22, py - 0.92, pz - 0.2, px + 0.22, py, pz + 0.2);
    if (t2 >= 0 && (best.dist < 0 || t2 < best.dist)) best = {t2, 2};
    return best;
}

double gd_hit(double i, double zone, double dmg, double dx, double dy, double dz) {
    if (col(i, "st") >= 1.5) return 0;
    size_t z = zone_row(zone);
    double hp = col(i, "hp") - dmg * kMultiplier[z];
    gset(i, "hp", hp);
    gset(i, "hz", zone);
    gset(i, "st", 1);
    gset(i, "lx", rt::get(keys::fp_x));
    gset(i, "lz", rt::get(keys::fp_z));
    double row = col(i, "node");
    double x = rt::to_num(rt::nd_get(row, "px")), y = rt::to_num(rt::nd_get(row, "py")) - kBurstHeight[z],
           zz = rt::to_num(rt::nd_get(row, "pz"));
    fx_burst(x, y, zz, 7, 0, dx, dy * 0.3 - 0.4, dz, 2.2, 1.8);
    rt::plat_sfx(x, y, zz, 5, 160, 0.3, 0.08, "triangle");
    RayHit behind = ray_world(x, y, zz, dx, dy, dz, 3.5);
    if (behind.hit != kRayNothing)
        fx_decal(x + dx * behind.dist, y + dy * behind.dist, zz + dz * behind.dist, behind.face, 1,
                 0.16 + rt::rand01() * 0.12);
    if (hp <= 0) {
        gset(i, "st", 2);
        gd_set_anim(i, "die");
        double yaw = col(i, "yaw");
        double along = dx * std::sin(yaw) + dz * std::cos(yaw);
        double r = rt::rand01();
        double df = zone == 1 && r < 0.35 ? 0 : zone == 2 ? -1 : along > 0 ? -1 : 1;
        gset(i, "df", df);
        rt::put(keys::fp_kills, rt::get(keys::fp_kills) + 1);
        if (zone == 0) rt::put(keys::fp_heads, rt::get(keys::fp_heads) + 1);
        return 1;
    }
    gset(i, "ht", 0.32);
    gset(i, "aim", rt::max(col(i, "aim"), 0.35));
    return 0;
}

}  // namespace modes
