// The breakout mode joins the game shell's mode registry at start-up, with its native
// 3-D hooks (lights, world, and the scenery behind a breakout scene while it is off).
#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_tags.h"
#include "modes/register_modes.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"
#include "rt/rt_solid.h"

namespace modes {

namespace {

// Its bricks and paddle: the mode draws them where play has put them.
bool draws_node(double row) {
    rt::Value tag = rt::nd_get(row, "tag");
    return rt::kind_is(tag, tags::brick) || rt::kind_is(tag, tags::paddle);
}

}  // namespace

void register_breakout() {
    rt::mode_register(rt::Mode::brick, {.enter = brick_enter,
                                        .leave = brick_leave,
                                        .update = brick_update,
                                        .hud = brick_hud,
                                        .lights = brick_lights,
                                        .world_native = brick_world_native,
                                        .backdrop = brick_deco_native,
                                        .draws_node = draws_node});
}

}  // namespace modes
