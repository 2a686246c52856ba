#pragma once
// The mode registry: the four game modes as the game shell and the scene drawing call
// them, one row of hooks per mode. rt/ never names a mode's own functions; it calls
// through these rows, and each mode (modes/NAME/) fills its row at start-up.
//
// A mode is on while its flag key is above 0.5. A hook left empty (nullptr) does what a
// mode without code does: enter sets the flag to 1; leave, complete and fail set it to
// 0; ready_to_exit answers false; everything else does nothing and draws nothing.
//
// Filling a row, from a register function in the mode's own folder, which the
// start-up list calls once (desktop/system_register.cpp):
//
//   void register_breakout() {
//       rt::mode_register(rt::Mode::brick, {
//           .enter = brick_enter, .leave = brick_leave, .update = brick_update,
//           .hud = brick_hud, .lights = brick_lights, .world_native = brick_world_native,
//           .backdrop = brick_deco_native});
//   }
//
// A filled hook does the whole job: a mode's enter sets its own flag. The native 3-D
// hooks (lights, world_native, backdrop) are part of the row; the native pass calls
// them whatever mode runs (only the shooter's world waits for its flag), so each tests
// its own flag. The shooter world's flash lights, which belong to no row, go into
// rt::native_hooks().fx_lights_apply (rt/rt_draw.h).
#include <string_view>

#include "rt/value.h"

namespace rt {

// The modes in the order the shell asks them at a scene start and for the HUD.
enum class Mode { fps, brick, orva, story };
inline constexpr Mode kModes[] = {Mode::fps, Mode::brick, Mode::orva, Mode::story};

struct ModeHooks {
    void (*enter)() = nullptr;   // the scene's option "mode" names this mode
    void (*leave)() = nullptr;   // it names another, and when the editor stops play
    void (*update)(double dt) = nullptr;  // once a frame while on: only the first mode on
    void (*objectives_tick)() = nullptr;
    bool (*ready_to_exit)() = nullptr;  // the action "exit" asks before complete
    void (*complete)() = nullptr;
    void (*fail)(const Value& text) = nullptr;
    void (*message)(const Value& text) = nullptr;
    void (*view_model)() = nullptr;  // drawn over the 3-D scene (the shooter's weapon)
    void (*hud)(double x, double y, double w, double h) = nullptr;  // the play view
    void (*lights)() = nullptr;        // native pass, after the scene's lights
    void (*world_native)() = nullptr;  // native pass: what the mode draws of its world
    void (*backdrop)() = nullptr;      // native pass, last: scenery behind the play
    // Native pass, asked of each scene node while the mode is on: true for a node the
    // mode draws itself (its bricks, actors, ...) or hides, which the pass then skips.
    bool (*draws_node)(double row) = nullptr;
};

// What names a mode: the scene option "mode" value ("fps", "brick", "orva", "story")
// and its flag key ("fps_on", "bk_on", "ov_on", "sy_on").
std::string_view mode_name(Mode m);
std::string_view mode_flag(Mode m);

// Fills a mode's row; a later call replaces the whole row.
void mode_register(Mode m, const ModeHooks& hooks);
// The row itself, for tests that put a recording row in place and restore the old one.
ModeHooks& mode_row(Mode m);

// The shell's calls: each runs the row's hook, or the empty row's behaviour above.
bool mode_on(Mode m);
bool any_mode_on();
void mode_enter(Mode m);
void mode_leave(Mode m);
void mode_update(Mode m, double dt);
void mode_objectives_tick(Mode m);
bool mode_ready_to_exit(Mode m);
void mode_complete(Mode m);
void mode_fail(Mode m, const Value& text);
void mode_message(Mode m, const Value& text);
void mode_view_model(Mode m);
void mode_hud(Mode m, double x, double y, double w, double h);
void mode_lights(Mode m);
void mode_world_native(Mode m);
void mode_backdrop(Mode m);
// Whether some mode that is on draws (or hides) the scene node at `row` itself.
bool mode_draws_node(double row);

}  // namespace rt
