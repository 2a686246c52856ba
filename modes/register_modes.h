#pragma once
// Each mode fills its row of the mode registry (rt/rt_mode.h) when the start-up list
// calls its register function; nothing fills a row before that.

namespace modes {

void register_shooter();
// The shooter world's flash lights in the native pass (the breakout mode makes them too).
void register_guard_lights();
void register_breakout();
void register_orvane();
void register_platformer();

}  // namespace modes
