// Stand-in of the shooter mode: switches its flag and notes every call.
#include "rt/rt_mode_stub.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

namespace {
constexpr ModeStub kMode{"fps", "fps_on"};
}  // namespace

bool fps_on() { return mode_stub_on(kMode); }
void fps_enter() { mode_stub_switch(kMode, "_enter", true); }
void fps_leave() { mode_stub_switch(kMode, "_leave", false); }
void fps_update(double dt) { mode_stub_note("fps_update", {num(dt)}); }
void fps_hud(double x, double y, double w, double h) { mode_stub_note("fps_hud", {num(x), num(y), num(w), num(h)}); }
void fps_objectives_tick() { mode_stub_note("fps_objectives_tick"); }
// The call itself adds a line to the log, so asking twice leaves two "fps_ready_to_exit" lines.
bool fps_ready_to_exit() {
    mode_stub_note("fps_ready_to_exit");
    return mode_stub_log().fps_ready;
}
// Clears the flag directly rather than through mode_stub_switch, so the log gets the one line
// "fps_complete" and no "fps_leave".
void fps_complete() {
    mode_stub_note("fps_complete");
    put(kMode.flag, 0.0);
}
// Ends the mode as fps_complete does, but the log line also carries the display text of the
// argument after a space.
void fps_fail(const Value& text) {
    mode_stub_note("fps_fail", {text});
    put(kMode.flag, 0.0);
}
void fps_message(const Value& text) { mode_stub_note("fps_message", {text}); }
void fps_draw_view() { mode_stub_note("fps_draw_view"); }

}  // namespace rt
