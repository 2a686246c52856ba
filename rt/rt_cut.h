#pragma once
// The cutscene player, its camera preview and its overlay. The player evaluates the
// clip tracks of the scene under the current prefix at a time t and keeps no memory
// but its store keys (rt/rt_cut_keys.h), so it can be evaluated at any time, forwards
// or backwards.
#include <string>
#include <string_view>

#include "rt/value.h"

namespace rt {

// Clears the effect strengths, the dialog line, the event keys and the fired list.
void cut_reset();
// True when clip row i's one-shot effect (voice, sound, event) has happened.
bool cut_fired(double i);
// One step of the timeline at t: camera, node moves, screen effects, shake, dialog,
// sound and events. With playing false dialog voices are not marked and nothing sounds.
void cut_tick(double t, bool playing);
// A clip's file name as a path to load: relative names join the project root.
std::string cut_path(std::string_view path);

// The fx clips at t into cut_fade, cut_box and cut_flash (each 0 to 1, overlapping
// clips of one effect taking the larger value); gives the shake strength.
double cut_effects(double t);
// The dialog clip active at t into cut_speaker, cut_text and the kind; none active
// empties the line. A voice starts only while playing.
void cut_dialog(double t, bool playing);

// Applies camera clip row i at t by the player's camera rules, without choosing or
// testing the clip's time; gives 0.
double cut_apply_camera(double i, double t);

// Draws the letterbox, flash, fade and dialog line or title card over the view.
// Gives none without a line, else what the last text drawing gave.
Value cut_overlay(double x, double y, double w, double h);
// The colour that marks a speaker's name.
double speaker_col(const Value& name);

}  // namespace rt
