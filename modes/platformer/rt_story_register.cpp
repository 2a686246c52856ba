// The platformer mode joins the game shell's mode registry at start-up, with its
// native 3-D hooks (the page's lights and its world).
#include "modes/platformer/rt_story.h"
#include "rt/rt_mode.h"

namespace modes {

namespace {

[[maybe_unused]] const bool registered = (rt::mode_register(rt::Mode::story, {.enter = story_enter,
                                                                               .leave = story_leave,
                                                                               .update = story_update,
                                                                               .hud = story_hud,
                                                                               .lights = story_lights,
                                                                               .world_native = story_world_native}),
                                          true);

}  // namespace

}  // namespace modes
