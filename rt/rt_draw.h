#pragma once
// Scene drawing: the nodes of the 3-D scene of the current namespace ("ns") drawn into
// the window canvas through the camera and viewport keys the caller set.
//
// draw_scene_sw is one software pass: an optional solid pass (every shown primitive
// node queued as faces, then filled far to near), a wire pass (wire shapes, gizmos,
// model boxes, actor figures, text nodes; name labels while editing) and the effect
// pass. A node is drawn when its own vis is above 0.5; ancestors carry position and
// yaw, not scale or visibility. draw_scene_game is the game view's frame: the native
// pass where the platform draws 3-D (never on this target), else the software pass
// with solid on and editing off, then the MIDI rolls at the scene's play time.
#include <string_view>

#include "rt/rt_game_keys.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

namespace keys {
// Software drawing even where the platform draws 3-D; gizmos and solid faces shown.
inline constexpr NumKey force_sw{"force_sw", 0}, view_gizmos{"view_gizmos", 1}, view_solid{"view_solid", 1};
// The model cache: "mdl:" + src holds the handle of that model file, -1 for a failure.
inline constexpr std::string_view model_cache = "mdl:";
}  // namespace keys

// The game view. Effects are drawn once, by the software pass at t.
void draw_scene_game(double t);
// The software pass; the game passes (t, true, false), the editor's 3-D view (its
// time, view_solid > 0.5, true).
void draw_scene_sw(double t, bool solid, bool editing);
// The native pass of a platform that draws 3-D (rt/rt_draw_native.cpp).
void draw_scene_native(double t);

// The stored colour column of a node row (never animated).
Value nd_colour(double row);
// The platform's handle of a model file, loaded once per src text and cached under
// "mdl:" + src; -1 without a loader (this target: no key is written) or on failure.
double model_handle(const Value& src);

// What the native pass draws beside the scene's nodes and the modes' rows (whose
// lights, world and backdrop hooks live in the mode registry, rt/rt_mode.h): the
// shooter world's flash lights, registered at start-up by the module that owns them.
// A hook left empty draws nothing.
struct NativeHooks {
    void (*fx_lights_apply)() = nullptr;
};
NativeHooks& native_hooks();

}  // namespace rt
