/*
 * Advances the embedded game by one frame: the time since the last call becomes the step, the game
 * clocks in the store move on by it, then the game updates and draws, clipped to the play area. A
 * quit the game asks for is acted on after its drawing, and the badge goes on top.
 */
#include "editor/play_frame.h"

#include <string>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/layout_constants.h"
#include "editor/play_game.h"
#include "editor/views.h"
#include "rt/core.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "rt/input_source.h"
#include "runtime/rt_table.h"

using namespace runtime;

namespace editor {

void play_frame(double x, double y, double w, double h) {
    rt::put(keys::game_embedded, 1.0);
    double now = rt::input_source().time_now();
    double step = now - rt::get(keys::game_now, now);
    // With no stored time the default is now, so the step is 0; a stall of 0.3 s moves the game by
    // 0.05 s.
    step = step < 0 ? 0 : step > 0.05 ? 0.05 : step;
    rt::put(keys::game_now, now);
    rt::put(keys::game_dt, step);
    rt::put(keys::game_t, rt::get(keys::game_t) + step);
    rt::put(keys::game_scene_t, rt::get(keys::game_scene_t) + step);
    play_game_update(step);
    rt::u_clip(x, y, w, h);
    play_game_render(x, y, w, h);
    rt::u_unclip();
    if (rt::get(keys::game_quit) > 0.5) play_stop();
    Value scene = rt::get_value(keys::game_scene, Value::none());
    std::string name = scene.is_none() ? rt::display(rt::sc_get("name", rt::text(""))) : rt::display(scene);
    double ms = rt_round(rt::get(keys::frame_ms));
    rt::g_text(x + 12, y + 10, 11, layout::kBadgeColour,
               "PLAY  " + name + "   Esc stops   " + rt::display(rt::num(ms)) + " ms");
}

}  // namespace editor
