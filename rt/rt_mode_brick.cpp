// Stand-in of the breakout mode: switches its flag and notes every call.
#include "rt/rt_mode_stub.h"
#include "rt/value.h"

namespace rt {

namespace {
constexpr ModeStub kMode{"brick", "bk_on"};
}  // namespace

bool brick_on() { return mode_stub_on(kMode); }
void brick_enter() { mode_stub_switch(kMode, "_enter", true); }
void brick_leave() { mode_stub_switch(kMode, "_leave", false); }
void brick_update(double dt) { mode_stub_note("brick_update", {num(dt)}); }
void brick_hud(double x, double y, double w, double h) { mode_stub_note("brick_hud", {num(x), num(y), num(w), num(h)}); }

}  // namespace rt
