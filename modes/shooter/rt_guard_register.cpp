// The shooter world's flash lights join the scene drawing's native pass at start-up
// (every mode's lights: the breakout mode makes flash lights too).
#include "modes/common/rt_world.h"
#include "modes/register_modes.h"
#include "rt/rt_draw.h"

namespace modes {

void register_guard_lights() { rt::native_hooks().fx_lights_apply = fx_lights_apply; }

}  // namespace modes
