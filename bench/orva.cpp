// One frame of a busy Orvane level: 12 monsters, 60 letters, 20 talking characters and
// 300 torches, the ball on autoplay on a flat floor. Times the frame update, the HUD at
// 1280x720 with the window raster (minimap of 400 edges, a name tag and a dialog) and
// the world drawing against a platform that only counts calls, apart and together.
//   bench_orva            every figure
//   bench_orva frame N    N whole frames (for whole-process timing)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "desktop/system_register.h"
#include "gfx/font.h"
#include "host/rt_doubles.h"
#include "kernel/kernel_init.h"
#include "modes/orvane/rt_orva.h"
#include "modes/orvane/rt_orva_keys.h"
#include "rt/core_keys.h"
#include "rt/rt_game_keys.h"
#include "rt/plat_os.h"
#include "rt/raster.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace k = modes::keys;

// Collision answers a floor at y = 0; every other operation is counted and answers 0.
class FloorCounter : public rt::Platform {
public:
    long calls = 0;
    rt::Value call(rt::PlatOp op, std::span<const rt::Value> a) override {
        calls++;
        if (op == rt::PlatOp::coll_sphere) {
            double x = rt::to_num(a[1]), y = rt::to_num(a[2]), z = rt::to_num(a[3]), r = rt::to_num(a[4]);
            bool touch = y + r > 0;
            rt::Value items[8] = {rt::num(x), rt::num(touch ? -r : y), rt::num(z), rt::num(0),
                                  rt::num(touch ? -1 : 0), rt::num(0), rt::num(touch ? 1 : 0), rt::num(0)};
            return rt::list_value_new(items, 8);
        }
        return rt::num(0);
    }
};

void push(std::string_view list, double v) { rt::list_push(list, rt::num(v)); }

void build_level() {
    rt::sc_new(rt::text("Bench"), rt::text("3d"));
    rt::put(k::ov_on, 1);
    rt::put(k::ov_coll, 1);
    rt::put(k::ov_fade, 1);
    rt::put(k::ov_level, rt::text("bench"));
    rt::put("ov_gfont0", 1.0);
    rt::put("ov_gfont1", 1.0);
    for (int i = 0; i < 12; i++) modes::ov_add_monster(i * 8 - 48, -2, 20);
    for (int i = 0; i < 60; i++) {
        push(k::sl_x, (i % 10) * 12 - 60);
        push(k::sl_y, -2);
        push(k::sl_z, (i / 10) * 12 + 40);
        push(k::sl_f, i % 2);
        rt::list_push(k::sl_ch, rt::text("q"));
        push(k::sl_ph, i * 0.1);
    }
    for (int i = 0; i < 20; i++) {
        push(k::sn_x, (i % 5) * 9 + 30);
        push(k::sn_y, -1);
        push(k::sn_z, (i / 5) * 9 - 40);
        push(k::sn_face, 0);
        push(k::sn_emb, 0);
        rt::list_push(k::sn_name, rt::text("Ada"));
        push(k::sn_dlg, 0);
        push(k::sn_ph, i);
    }
    rt::Value torches = rt::list_new();
    for (int i = 0; i < 300; i++)
        for (double v : {std::cos(i * 0.021) * 120, -4.0, std::sin(i * 0.021) * 120, 1.0, 0.0, 0.0})
            torches = rt::list_append(torches, rt::num(v));
    rt::put(k::ov_torches, torches);
    rt::Value edges = rt::list_new();
    for (int i = 0; i < 400; i++)
        for (double v : {std::cos(i * 0.0157) * 100, 0.0, std::sin(i * 0.0157) * 100, std::cos(i * 0.0157 + 0.0157) * 100,
                         0.0, std::sin(i * 0.0157 + 0.0157) * 100})
            edges = rt::list_append(edges, rt::num(v));
    rt::put("ove:bench", edges);
    rt::Value bounds = rt::list_new();
    for (double v : {-100, -10, -100, 100, 10, 100}) bounds = rt::list_append(bounds, rt::num(v));
    rt::put(k::ov_bounds, bounds);
    rt::put(k::ov_by, -1.5);
    rt::put(k::ov_tag_i, 0);
    rt::put(k::ov_dlg, rt::text("A bench line\nand another"));
}

// The ball back among the torches and letters: autoplay would carry it away over the
// thousands of frames timed, and every timed frame should see the same crowd.
void recentre() {
    rt::put(k::ov_bx, 0);
    rt::put(k::ov_by, -1.5);
    rt::put(k::ov_bz, 0);
    rt::put(k::ov_vx, 3);
    rt::put(k::ov_vy, 0);
    rt::put(k::ov_vz, 3);
}

double ms_per(long frames, Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / static_cast<double>(frames);
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    kernel::kernel_ensure_init();
    std::string_view mode = argc > 1 ? argv[1] : "";
    long frames = argc > 2 ? std::atol(argv[2]) : 600;
    runtime::RunContext ctx;
    runtime::RunContextScope scope(ctx);
    gfx::WindowCanvas& c = runtime::run_context().window;
    c.exists = true;
    c.open = 1;
    c.surface.allocate(1280, 720);
    runtime::embedded_add_builtin_assets();
    rt::put(rt::keys::font.name, gfx::font_load("assets/fonts/Daemon.otf"));
    host::ScriptedInput input;
    // Autoplay steers the ball around the middle of the level and jumps every 3 s.
    rt::put(rt::keys::game_autoplay.name, 1.0);
    rt::set_input_source(&input);
    FloorCounter plat;
    rt::set_platform(&plat);
    build_level();

    auto frame = [] {
        recentre();
        modes::orva_update(1.0 / 60);
        modes::orva_world_native();
        modes::orva_hud(0, 0, 1280, 720);
    };
    if (mode == "frame") {
        for (long i = 0; i < frames; i++) frame();
        std::printf("%ld frames\n", frames);
        return 0;
    }
    for (int i = 0; i < 30; i++) frame();  // warm
    auto t0 = Clock::now();
    for (long i = 0; i < frames; i++) {
        recentre();
        modes::orva_update(1.0 / 60);
    }
    double update = ms_per(frames, t0);
    long before = plat.calls;
    t0 = Clock::now();
    recentre();
    for (long i = 0; i < frames; i++) modes::orva_world_native();
    double world = ms_per(frames, t0);
    long world_calls = (plat.calls - before) / frames;
    t0 = Clock::now();
    for (long i = 0; i < frames; i++) modes::orva_hud(0, 0, 1280, 720);
    double hud = ms_per(frames, t0);
    t0 = Clock::now();
    for (long i = 0; i < frames; i++) frame();
    double whole = ms_per(frames, t0);
    std::printf("orva_update          %8.3f ms/frame\n", update);
    std::printf("orva_world_native    %8.3f ms/frame  (%ld platform calls)\n", world, world_calls);
    std::printf("orva_hud 1280x720    %8.3f ms/frame\n", hud);
    std::printf("all three            %8.3f ms/frame\n", whole);
    rt::set_platform(nullptr);
    rt::set_input_source(nullptr);
    return 0;
}
