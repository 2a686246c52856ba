// The brick effects step: flash and break timers, sliding bricks, and the blast queue
// that spreads bomb chains one ring of neighbours after another.
#include <cmath>

#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "modes/common/rt_lists.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_game_keys.h"
#include "rt/store.h"

namespace modes {

namespace {

using lists::item;
using lists::set;

constexpr double kSlideSpeed = 0.9;  // radians per second of game time

}  // namespace

void bk_bricks_step(double dt) {
    double g = kSlideSpeed * rt::get(rt::keys::game_t);
    double n = rt::list_len(keys::bk_x);
    for (double i = 0; i < n; i++) {
        set(keys::bk_fl, i, rt::max(0, item(keys::bk_fl, i) - dt));
        set(keys::bk_die, i, rt::max(0, item(keys::bk_die, i) - dt));
        double slide = item(keys::bk_slide, i);
        if (slide > 0 && item(keys::bk_alive, i) > 0.5)
            set(keys::bk_x, i, item(keys::bk_x0, i) + std::sin(g + item(keys::bk_z, i)) * slide);
    }
    double white = rt::c_rgb(255, 255, 255);
    for (double j = rt::list_len(keys::ex_t) - 1; j >= 0; j--) {
        double r = item(keys::ex_t, j) - dt;
        if (r > 0) {
            set(keys::ex_t, j, r);
            continue;
        }
        double i = item(keys::ex_i, j);
        rt::list_del(keys::ex_i, j);
        rt::list_del(keys::ex_t, j);
        if (item(keys::bk_alive, i) >= 0.5) bk_hit_brick(i, item(keys::bk_x, i), item(keys::bk_z, i), 1);
        double x = item(keys::bk_x, i), z = item(keys::bk_z, i), c = item(keys::bk_c, i);
        rt::plat_pfx_burst({x, -0.35, z, 26, 7.5, 0.85, 0.15, 0, bk_bright(c, 0.55), white, 1, 0.5, 0, -1.5, 0});
        bk_firework(x, z, c, 0);
    }
}

}  // namespace modes
