// A whole breakout frame on a 150-brick stage with 8 balls, popups and debris:
// brick_update, brick_hud at 1280x720 (null raster) and the two world hooks (against a
// platform double that only counts), each timed apart.
//   bench_brick_play        the figures
//   bench_brick_play N      N frames
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench.h"
#include "desktop/system_register.h"
#include "host/plat_fakes.h"
#include "host/rt_doubles.h"
#include "kernel/kernel_init.h"
#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "rt/plat_os.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace {

using namespace modes;
using rt::num;
using rt::text;

constexpr int kBricks = 150;
constexpr double kDt = 1.0 / 60;

void build() {
    rt::sc_new(text("Bench"), text("3d"));
    // 150 bricks on a 15 x 10 grid of every kind; the tough ones never break, so the
    // stage never clears.
    const char* kinds[] = {"t=tough;hp=1e9", "t=steel", "t=crystal;hp=1e9", "t=gold;hp=1e9", "t=tough;hp=1e9"};
    for (int k = 0; k < kBricks; k++) {
        double row = rt::nd_add(text("box"), text("Brick"), 0);
        const double v[6] = {(k % 15) * 0.95 - 6.65, -0.4, 6 + (k / 15) * 1.1, 0.45, 0.4, 0.3};
        const char* c[6] = {"px", "py", "pz", "sx", "sy", "sz"};
        for (int i = 0; i < 6; i++) rt::nd_set(row, c[i], num(v[i]));
        rt::nd_set(row, "tag", text("brick"));
        rt::nd_set(row, "ex", text(kinds[k % 5]));
    }
    rt::sc_set("ex", text("mode=brick;speed=10"));
    brick_enter();
    rt::put(keys::bk_state, text("play"));
    rt::put(rt::keys::game_autoplay, 1);
}

void top_up(int frame) {
    while (rt::list_len(keys::bl_x) < 8) {
        double a = rt::rand01() * 2 - 1;
        bk_add_ball(rt::rand01() * 10 - 5, 3, std::sin(a) * 10, std::cos(a) * 10);
    }
    while (rt::list_len(keys::pp_x) < 12) bk_popup(rt::rand01() * 10 - 5, 10, text("+250"), 0xffcc00);
    if (rt::list_len(keys::db_x) < 100) bk_debris(0, 10, 0xffffff, 100 - rt::list_len(keys::db_x));
    rt::put(keys::bk_state, text("play"));
    rt::put(keys::bk_lives, 3);
    rt::put(keys::bk_msg_t, 1);
    rt::put(keys::bk_t_laser, 5);
    rt::put(keys::bk_t_expand, 5);
    rt::put(keys::bk_combo, 6);
    rt::put(rt::keys::game_t, frame * kDt);
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    kernel::kernel_ensure_init();
    ModeBenchDoubles doubles;
    build();
    int frames = argc > 1 ? std::atoi(argv[1]) : 2000;
    const char* const names[3] = {"brick_update", "brick_hud 1280x720", "brick_lights + brick_world_native"};
    mode_frame_bench(
        names, frames, doubles.plat.calls, top_up, [] { brick_update(kDt); }, [] { brick_hud(0, 0, 1280, 720); },
        [] {
            brick_lights();
            brick_world_native();
        });
    return 0;
}
