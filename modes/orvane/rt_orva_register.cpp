// The Orvane mode's row in the mode registry, filled at start-up.
#include "modes/orvane/rt_orva.h"
#include "modes/orvane/rt_orva_tags.h"
#include "modes/register_modes.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"
#include "rt/rt_solid.h"

namespace modes {

namespace {

// Its monsters and the level mesh: the mode draws them.
bool draws_node(double row) {
    return rt::kind_is(rt::nd_get(row, "kind"), "actor") || rt::kind_is(rt::nd_get(row, "tag"), tags::level);
}

void hud(double x, double y, double w, double h) { orva_hud(x, y, w, h); }
void world_native() { orva_world_native(); }

}  // namespace

void register_orvane() {
    rt::mode_register(rt::Mode::orva, {.enter = orva_enter,
                                       .leave = orva_leave,
                                       .update = orva_update,
                                       .hud = hud,
                                       .world_native = world_native,
                                       .draws_node = draws_node});
}

}  // namespace modes
