// The Orvane mode's row in the mode registry, filled at start-up.
#include "modes/orvane/rt_orva.h"
#include "rt/rt_mode.h"

namespace modes {

namespace {

void hud(double x, double y, double w, double h) { orva_hud(x, y, w, h); }
void world_native() { orva_world_native(); }

[[maybe_unused]] const bool registered = (rt::mode_register(rt::Mode::orva, {
                                              .enter = orva_enter,
                                              .leave = orva_leave,
                                              .update = orva_update,
                                              .hud = hud,
                                              .world_native = world_native,
                                          }),
                                          true);

}  // namespace

}  // namespace modes
