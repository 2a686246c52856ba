// The breakout mode joins the game shell's mode registry at start-up.
#include "modes/breakout/rt_brick.h"
#include "rt/rt_mode.h"

namespace modes {

namespace {

[[maybe_unused]] const bool registered =
    (rt::mode_register(rt::Mode::brick, {.enter = brick_enter, .leave = brick_leave, .update = brick_update, .hud = brick_hud}), true);

}  // namespace

}  // namespace modes
