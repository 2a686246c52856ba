// A guard's shot at the player: cooldown and bursts, muzzle flash and light, then one
// roll decides a hit (damage through fps_hurt) or a miss traced as a real ray that
// marks what it strikes.
#include <cmath>

#include "base/f64_int.h"
#include "modes/common/rt_world.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "modes/shooter/rt_guard.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

// By weapon 0 (never a guard's) to 4.
constexpr double kInterval[] = {0, 0.7, 0.13, 0.17, 1.1};
constexpr double kDamage[] = {0, 11, 7, 9, 22};
// By difficulty 0 to 2.
constexpr double kIntervalFactor[] = {1.7, 1.0, 0.72};
constexpr double kBaseHit[] = {0.16, 0.28, 0.42};
constexpr double kDamageFactor[] = {0.5, 1.0, 1.5};

constexpr double kShotgun = 4;
constexpr double kBurst = 6;

// A table row: truncated, and kept inside the table.
size_t row(double v, size_t count) {
    int64_t r = base::f64_to_int<int64_t>(v);
    if (r < 0) return 0;
    return static_cast<size_t>(r) < count ? static_cast<size_t>(r) : count - 1;
}

}  // namespace

double gd_hit_chance(double weapon, double dist) {
    double p = kBaseHit[row(fps_diff(), std::size(kBaseHit))] * rt::clampf(1.25 - dist / 22, 0.12, 1) *
               (rt::get(keys::fp_speed) > 0.5 ? 0.7 : 1);
    if (weapon == kShotgun) p *= rt::clampf(1.6 - dist / 10, 0, 1.4);
    return p;
}

void gd_fire(double i, double px, double py, double pz, double eye, double dist) {
    (void)py;  // the player's foot level plays no part in a guard's aim
    double w = gd_weapon(i), d = fps_diff();
    size_t wr = row(w, std::size(kInterval)), dr = row(d, std::size(kBaseHit));
    double c = kInterval[wr] * kIntervalFactor[dr];
    gset(i, "cd", c);
    double shots = rt::to_num(gget(i, "shots")) + 1;
    gset(i, "shots", shots);
    if ((w == 2 || w == 3) && std::fmod(shots, kBurst) == 0) gset(i, "cd", c + 0.9);
    gset(i, "fl", 0.06);
    Vec3 m = gd_muzzle(i);
    fx_light(m.x, m.y, m.z, rt::c_rgb(255, 190, 90), 2.2, 7, 0.06);
    if (w == kShotgun) rt::plat_sfx(m.x, m.y, m.z, 6, 260, 0.45, 0.22, "noise");
    else rt::plat_sfx(m.x, m.y, m.z, 6, 700, 0.32, 0.09, "noise");

    if (rt::rand01() < gd_hit_chance(w, dist)) {
        fps_hurt(kDamage[wr] * kDamageFactor[dr]);
        return;
    }
    // A miss passes somewhere in a box of 2.4 x 1.6 x 2.4 around the player's eye.
    double ax = px + (rt::rand01() - 0.5) * 2.4;
    double ay = eye + (rt::rand01() - 0.5) * 1.6;
    double az = pz + (rt::rand01() - 0.5) * 2.4;
    double ux = ax - m.x, uy = ay - m.y, uz = az - m.z;
    double len = std::sqrt(ux * ux + uy * uy + uz * uz);
    ux /= len, uy /= len, uz /= len;
    RayHit r = ray_world(m.x, m.y, m.z, ux, uy, uz, 60);
    if (r.hit == kRayNothing) return;
    double hx = m.x + ux * r.dist, hy = m.y + uy * r.dist, hz = m.z + uz * r.dist;
    fx_decal(hx, hy, hz, r.face, 0, 0.035 + rt::rand01() * 0.015);
    fx_burst(hx, hy, hz, 3, 1, -ux, -uy, -uz, 2, 2);
    rt::plat_sfx(hx, hy, hz, 4, 2400, 0.12, 0.04, "noise");
}

}  // namespace modes
