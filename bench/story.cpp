// A busy platformer page: 300 solids, 120 fruit, 40 enemies and 6 eggs in flight, the
// hero autoplayed. story_update, story_hud at 1280x720 (null raster) and the page's
// lights and world (against a platform double that only counts), each timed apart.
//   bench_story        the figures
//   bench_story N      N frames
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "bench/bench.h"
#include "desktop/system_register.h"
#include "host/plat_fakes.h"
#include "host/rt_doubles.h"
#include "kernel/kernel_init.h"
#include "modes/platformer/rt_story.h"
#include "modes/platformer/rt_story_keys.h"
#include "rt/plat_os.h"
#include "rt/rt_cam.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace {

using namespace modes;
namespace k = modes::keys;
using rt::num;
using rt::text;

constexpr double kDt = 1.0 / 60;

void node(const char* tag, double x, double y, double sx, double sy, const char* options = "") {
    double row = rt::nd_add(text("box"), text("N"), 0);
    const double v[4] = {x, y, sx, sy};
    const char* c[4] = {"px", "py", "sx", "sy"};
    for (int i = 0; i < 4; i++) rt::nd_set(row, c[i], num(v[i]));
    rt::nd_set(row, "tag", text(tag));
    rt::nd_set(row, "ex", text(options));
}

// A long page: ground tiles with clouds, egg blocks and springs above them, fruit in
// two rows and walkers, flyers and spiky puffs all along; the goal is out of reach.
void build() {
    rt::sc_new(text("Bench"), text("3d"));
    const char* solids[] = {"cloud", "eggblock", "spring"};
    for (int i = 0; i < 200; i++) node("ground", i * 2.0, 1.5, 1, 0.5);
    for (int i = 0; i < 100; i++) node(solids[i % 3], i * 4.0 + 1, i % 3 == 2 ? 0.7 : -2.5, 0.6, 0.3);
    for (int i = 0; i < 120; i++) node("fruit", i * 3.3, i % 2 ? 0.2 : -2.4, 0.3, 0.3, i % 5 ? "kind=apple" : "kind=melon");
    const char* kinds[] = {"kind=walker", "kind=flyer", "kind=spiky"};
    for (int i = 0; i < 40; i++) node("puff", 6 + i * 9.7, 0.5, 0.4, 0.4, kinds[i % 3]);
    for (int i = 0; i < 30; i++) node(i % 2 ? "flower" : "tree", i * 13.0, 1, 1, 1);
    node("player", 0, 0, 0.5, 0.5);
    rt::sc_set("ex", text("mode=story;goal=100000"));
    story_enter();
    rt::put(k::sy_state, text("play"));
    rt::put(rt::keys::game_autoplay, 1);
    rt::cam_viewport(0, 0, 1280, 720);
}

void top_up(int frame) {
    rt::put(rt::keys::game_t, frame * kDt);
    rt::put(k::sy_state, text("play"));
    rt::put(k::sy_petals, 8);
    rt::put(k::sy_eggs, 6);
    double x = rt::get(k::sy_px), y = rt::get(k::sy_py);
    while (rt::list_len(k::eg_x) < 6) {
        for (auto [key, v] : {std::pair{k::eg_x, x + 1}, {k::eg_y, y - 1}, {k::eg_vx, 9.0}, {k::eg_vy, -8.0},
                              {k::eg_t, 0.0}, {k::eg_b, 0.0}})
            rt::list_push(key, num(v));
    }
    while (rt::list_len(k::pp_x) < 8) sy_popup(x, y - 1, "Squish!", 0x96aaff);
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    kernel::kernel_ensure_init();
    ModeBenchDoubles doubles;
    build();
    int frames = argc > 1 ? std::atoi(argv[1]) : 2000;
    const char* const names[3] = {"story_update", "story_hud 1280x720", "story_lights + story_world_native"};
    mode_frame_bench(
        names, frames, doubles.plat.calls, top_up, [] { story_update(kDt); }, [] { story_hud(0, 0, 1280, 720); },
        [] {
            story_lights();
            story_world_native();
        });
    std::printf("%-36s %8.1f\n", "hero x after the run", rt::get(k::sy_px));
    return 0;
}
