// The shooter fills its row of the mode registry at start-up: the shell's scene
// start, frame, exit action and drawing reach the mode through it.
#include "modes/shooter/rt_fps.h"
#include "modes/register_modes.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"
#include "rt/rt_solid.h"

namespace modes {

namespace {

// Its guards and pickups: the mode draws them.
bool draws_node(double row) {
    return rt::kind_is(rt::nd_get(row, "kind"), "actor") || rt::kind_is(rt::nd_get(row, "tag"), "pickup");
}

void fail(const Value& reason) { fps_fail(reason); }
void message(const Value& text) { fps_message(text); }

}  // namespace

void register_shooter() {
    rt::mode_register(rt::Mode::fps, {.enter = fps_enter,
                                      .leave = fps_leave,
                                      .update = fps_update,
                                      .objectives_tick = fps_objectives_tick,
                                      .ready_to_exit = fps_ready_to_exit,
                                      .complete = fps_complete,
                                      .fail = fail,
                                      .message = message,
                                      .view_model = fps_draw_view,
                                      .hud = fps_hud,
                                      .world_native = fps_world_native,
                                      .draws_node = draws_node});
}

}  // namespace modes
