// Stand-in of the Orvane mode: switches its flag and notes every call.
#include "rt/rt_mode_stub.h"
#include "rt/value.h"

namespace rt {

namespace {
constexpr ModeStub kMode{"orva", "ov_on"};
}  // namespace

bool orva_on() { return mode_stub_on(kMode); }
void orva_enter() { mode_stub_switch(kMode, "_enter", true); }
void orva_leave() { mode_stub_switch(kMode, "_leave", false); }
void orva_update(double dt) { mode_stub_note("orva_update", {num(dt)}); }
void orva_hud(double x, double y, double w, double h) { mode_stub_note("orva_hud", {num(x), num(y), num(w), num(h)}); }

}  // namespace rt
