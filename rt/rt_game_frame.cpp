#include "rt/rt_game_frame.h"

#include <span>
#include <string>

#include "rt/core.h"
#include "rt/input_source.h"
#include "rt/plat_os.h"
#include "rt/raster.h"
#include "rt/rt_data.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_game_render.h"
#include "rt/rt_game_update.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/window.h"

using namespace runtime;

namespace rt {

namespace {

// The longest step a frame advances the clocks by.
constexpr double kMaxStep = 0.05;

// The step since the previous frame; a clock that went back gives 0.
double advance_clocks() {
    double now = input_source().time_now();
    double dt = now - get(keys::game_now.name, now);
    if (dt < 0)
        dt = 0;
    else if (dt > kMaxStep)
        dt = kMaxStep;
    put(keys::game_now, now);
    put(keys::game_dt, dt);
    put(keys::game_t, get(keys::game_t) + dt);
    put(keys::game_scene_t, get(keys::game_scene_t) + dt);
    return dt;
}

// Esc quits where nothing else claims it: menus go back with it, modes pause with it.
bool esc_quits() {
    if (!game_key_pressed("escape")) return false;
    if (display(sc_get("kind", text("3d"))) == "2d") return false;
    return !any_mode_on();
}

void screenshots(double frames) {
    double at = get(keys::game_shot_at);
    if (at > 0.5 && frames >= at) {
        plat_screenshot("game");
        put(keys::game_quit, 1);
    }
    std::string shots = display(get_value(keys::game_shots));
    if (shots.empty()) return;
    Value list = nums_parse(shots);
    std::span<const Value> numbers = list_items(list);
    for (const Value& n : numbers) {
        if (to_num(n) != frames) continue;
        std::string name = "f";
        display(name, num(frames));
        plat_screenshot(name);
    }
    // Only separators and blanks: nothing to wait for.
    if (numbers.empty() || frames >= to_num(numbers.back())) put(keys::game_quit, 1);
}

}  // namespace

double game_frame() {
    double dt = advance_clocks();
    bool embedded = get(keys::game_embedded) >= 0.5;
    if (!embedded) u_begin();
    game_update(dt);
    game_render(0, 0, raster().surface_w(), raster().surface_h());
    if (embedded) return 0;
    u_end();
    present();
    runtime::input_frame();
    if (esc_quits()) put(keys::game_quit, 1);
    double frames = get(keys::game_frames) + 1;
    put(keys::game_frames, frames);
    screenshots(frames);
    return 0;
}

}  // namespace rt
