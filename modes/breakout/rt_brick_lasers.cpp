// Laser shots: straight along +z at 30 units per second; each strikes the first
// standing brick it reaches (steel stops it unharmed) or leaves past the far wall.
#include <cmath>

#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "modes/common/rt_list_view.h"
#include "modes/common/rt_lists.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/store.h"

namespace modes {

namespace {

constexpr double kShotSpeed = 30;
constexpr double kReachX = 0.05, kReachZ = 0.2;

// The first standing brick whose grown box holds (x, z) strictly; -1 for none.
double brick_at(double x, double z) {
    ListView xs(keys::bk_x), zs(keys::bk_z), hws(keys::bk_hw), hds(keys::bk_hd), alive(keys::bk_alive);
    for (double j = 0; j < static_cast<double>(xs.size()); j++) {
        if (!(alive.num(j) > 0.5)) continue;
        if (std::fabs(x - xs.num(j)) < hws.num(j) + kReachX && std::fabs(z - zs.num(j)) < hds.num(j) + kReachZ) return j;
    }
    return -1;
}

}  // namespace

void bk_lasers_step(double dt) {
    double zmax = rt::get(keys::bk_zmax);
    for (double i = rt::list_len(keys::lz_x) - 1; i >= 0; i--) {
        double x = lists::item(keys::lz_x, i);
        double nz = lists::item(keys::lz_z, i) + kShotSpeed * dt;
        bool gone = nz > zmax;
        if (!gone) {
            double j = brick_at(x, nz);
            if (j >= 0) {
                bk_hit_brick(j, x, lists::item(keys::bk_z, j) - lists::item(keys::bk_hd, j), 0);
                rt::plat_pfx_burst({x, -0.35, nz, 10, 5, 0.35, 0.12, 0, rt::c_rgb(255, 200, 200), rt::c_rgb(255, 40, 40),
                                    1, 0.5, 0, 0, -2});
                gone = true;
            }
        }
        if (gone) {
            rt::list_del(keys::lz_x, i);
            rt::list_del(keys::lz_z, i);
        } else {
            lists::set(keys::lz_z, i, nz);
        }
    }
}

}  // namespace modes
