// Stand-in of the platformer mode: switches its flag and notes every call.
#include "rt/rt_mode_stub.h"
#include "rt/value.h"

namespace rt {

namespace {
constexpr ModeStub kMode{"story", "sy_on"};
}  // namespace

bool story_on() { return mode_stub_on(kMode); }
void story_enter() { mode_stub_switch(kMode, "_enter", true); }
void story_leave() { mode_stub_switch(kMode, "_leave", false); }
void story_update(double dt) { mode_stub_note("story_update", {num(dt)}); }
void story_hud(double x, double y, double w, double h) { mode_stub_note("story_hud", {num(x), num(y), num(w), num(h)}); }

}  // namespace rt
