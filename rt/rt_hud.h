#pragma once
// The HUD: 2-D nodes (panel, label, button, image, bar) laid out on the scene's
// design canvas (fields cw x ch) by anchor and offset, fitted into a view with one
// uniform scale, and drawn with their bindings to game variables and strings. Works
// on the scene under the current prefix; the only state is in the store
// (rt/rt_hud_keys.h).
#include <string_view>

#include "rt/value.h"

namespace rt {

// A node's rectangle in canvas units.
struct HudRect {
    double x, y, w, h;
};
// A canvas point (cx, cy) shows at (ox + cx·s, oy + cy·s) in the view.
struct HudFit {
    double ox, oy, s;
};

// ---- Layout ----------------------------------------------------------------------------
// The fractions of an anchor code ("tl" ... "br", case-sensitive; anything else is "tl").
double anchor_fx(const Value& anc);
double anchor_fy(const Value& anc);
// Row i's rectangle at t (below 0: stored values, no keyframes), inside its parent's.
HudRect hud_rect(double i, double t);
// The canvas fitted into the view rectangle, centred, with one scale.
HudFit hud_fit(double x, double y, double w, double h);
// False when an ancestor (up to 64 of them) has vis below 0.5; the node's own vis is
// not consulted.
bool hud_parent_visible(double i);

// ---- Drawing ---------------------------------------------------------------------------
// Draws every visible 2-D node in row order. Interactive: buttons hover, select and
// activate by mouse or by the menu's key request. Gives the action command of the last
// button activated in this call, "" when none was.
Value hud_draw(double t, double ox, double oy, double s, const Value& interactive);
// The game variable named by row i's tag, or the default.
Value hud_bound_value(double i, const Value& dflt);
// The text with up to 8 "{$name}" fields replaced by game strings.
Value hud_text_vars(const Value& text);
// Word-wrapped text in width w, each line aligned by the fraction fx; gives 0.
double hud_text_wrap(double font, double x, double y, double w, double size, double colour,
                     std::string_view text, double fx);
// An index into the image registry, or -1; found once per path, then remembered.
double image_handle(const Value& path);
// A font handle by name from the project's or the application's fonts, else the UI font;
// remembered per name.
double hud_font(const Value& name);
// The ids of the visible buttons in row order (what menu keys step through).
Value hud_button_find();

}  // namespace rt
