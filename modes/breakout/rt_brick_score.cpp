// Score with the combo multiplier and popups, extra lives, the centre message, brick
// debris and fireworks.
#include <cmath>
#include <string>

#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "modes/common/rt_lists.h"
#include "modes/common/rt_world.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/store.h"

namespace modes {

namespace {

using lists::push;

// Turns game events into points, popups, messages, debris and bursts. bk_add_score updates the
// store, raises a popup and may grant a life with a message. Popups and debris are kept in
// parallel lists that brick_update ages each frame, while bk_firework passes everything to the
// particle and light calls and stores nothing itself.
constexpr double kLifeEvery = 25000;
constexpr double kMessageSeconds = 2.2;
constexpr double kDebrisCap = 110;  // more than this many: the oldest goes first

}  // namespace

void bk_add_score(double points, double x, double z, double colour) {
    // Each combo step adds a quarter and the combo counts up to 16, so the multiplier ends at 5.
    double m = 1 + 0.25 * rt::min(rt::get(keys::bk_combo), 16);
    // The gain is rounded down to tens: 50 points at combo 3 are 87.5 and score 80.
    double g = std::floor(points * m / 10) * 10;
    rt::put(keys::bk_score, rt::get(keys::bk_score) + g);
    std::string label = "+";
    rt::display(label, rt::num(g));
    if (m > 1.01) {
        label += "  x";
        rt::display(label, rt::num(std::floor(m * 100) / 100));
    }
    bk_popup(x, z, rt::text(label), colour);
    double score = rt::get(keys::bk_score), next = rt::get(keys::bk_next_life);
    // One call grants at most one life and moves the threshold on by 25000; start_run sets the
    // first threshold.
    if (score >= next) {
        rt::put(keys::bk_next_life, next + kLifeEvery);
        rt::put(keys::bk_lives, rt::get(keys::bk_lives) + 1);
        bk_message("EXTRA LIFE!");
    }
}

void bk_popup(double x, double z, const Value& text, double colour) {
    // One push to each list per popup keeps an index pointing at the same popup in all five.
    push(keys::pp_x, x);
    push(keys::pp_z, z);
    rt::list_push(keys::pp_txt, text);
    push(keys::pp_t, 0);
    push(keys::pp_c, colour);
}

void bk_message(const Value& text) {
    // A new message replaces the one showing and restarts its time, which brick_update counts
    // down.
    rt::put(keys::bk_msg, text);
    rt::put(keys::bk_msg_t, kMessageSeconds);
}

void bk_message(std::string_view text) { bk_message(rt::text(text)); }

void bk_debris(double x, double z, double colour, double count) {
    for (double k = 0; k < count; k++) {
        // The trim comes before the push, so the lists settle at 111 pieces: one goes, one is
        // added.
        if (rt::list_len(keys::db_x) > kDebrisCap)
            for (std::string_view list : keys::db_lists) rt::list_del(list, 0);
        push(keys::db_x, x + (rt::rand01() - 0.5) * 1.2);
        push(keys::db_y, -0.35 - 0.3 * rt::rand01());
        push(keys::db_z, z + (rt::rand01() - 0.5) * 0.5);
        push(keys::db_vx, (rt::rand01() - 0.5) * 7);
        push(keys::db_vy, -3 - 5 * rt::rand01());
        push(keys::db_vz, (rt::rand01() - 0.5) * 6);
        push(keys::db_l, 1 + 0.8 * rt::rand01());
        // About three pieces in ten are brightened, so the debris does not look flat.
        push(keys::db_c, rt::rand01() < 0.3 ? bk_bright(colour, 0.4) : colour);
        push(keys::db_s, 0.06 + 0.11 * rt::rand01());
    }
}

void bk_firework(double x, double z, double colour, double big) {
    double light = bk_bright(colour, 0.55);
    double white = rt::c_rgb(255, 255, 255);
    // A small one is a short flash with a weak light; a big one has two bursts and a stronger,
    // longer light.
    if (big <= 0.5) {
        rt::plat_pfx_burst({x, -0.35, z, 8, 2.5, 0.5, 0.55, 0.05, white, colour, 0, 0, 0, 0, 0});
        fx_light(x, -1.15, z, light, 3.5, 7, 0.22);
        return;
    }
    rt::plat_pfx_burst({x, -0.75, z, 40, 6, 1.9, 0.5, 0, colour, rt::c_rgb(255, 230, 160), 0, 0.4, 0, -2, 0});
    double spark = bk_bright(bk_row_col(8 * rt::rand01()), 0.3);
    rt::plat_pfx_burst({x, -0.75, z, 60, 15, 1.3, 0.16, 0, white, spark, 1, 0.7, 0, -4, 0});
    fx_light(x, -1.85, z, light, 7, 14, 0.5);
}

}  // namespace modes
