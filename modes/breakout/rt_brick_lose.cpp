// Losing the last ball: a life, the state "lost", every power-up ended, the speed
// reset, the capsules gone, and the effects where the ball went out.
#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/store.h"

namespace modes {

void bk_lose_life(double x, double z) {
    rt::put(keys::bk_lives, rt::get(keys::bk_lives.name, 1) - 1);
    rt::put(keys::bk_state, rt::text(keys::state_lost));
    rt::put(keys::bk_state_t, 0);
    rt::put(keys::bk_shake, 0.7);
    rt::put(keys::bk_flash, 0.6);
    for (rt::NumKey k : {keys::bk_t_expand, keys::bk_t_laser, keys::bk_t_slow, keys::bk_t_fire, keys::bk_t_catch,
                         keys::bk_t_shrink})
        rt::put(k, 0);
    rt::put(keys::bk_speed, rt::get(keys::bk_base_speed));
    for (std::string_view list : keys::pu_lists) rt::list_clear(list);

    // The effect stays one unit inside the walls and never behind the paddle line.
    double lo = rt::get(keys::bk_xmin.name, -7) + 1, hi = rt::get(keys::bk_xmax.name, 7) - 1;
    double ex = x < lo ? lo : x > hi ? hi : x;
    double ez = rt::max(z, rt::get(keys::bk_pz));
    double loss = rt::c_rgb(255, 90, 140), white = rt::c_rgb(255, 255, 255);
    rt::plat_pfx_burst({ex, -0.75, ez, 90, 11, 1.6, 0.22, 0, bk_bright(loss, 0.55), white, 1, 0.55, 0, -3, 0});
    bk_firework(ex, ez, loss, 1);
    bk_sfx("lose", 0.8, 1);
    bk_sfx("firework", 0.7, 1);
    bk_message(rt::get(keys::bk_lives.name, 0) < 0.5 ? "GAME OVER" : "BALL LOST");
}

}  // namespace modes
