#pragma once
// Beat files (".beats"): the music's key and scale, a tempo and the hit times of four
// drum tracks, read into the state store. The breakout stage start and the
// platformer's page start load them; per-frame callers ask how many hits of a track
// fell just before the music position and then store that position in bk_last_pos.
//
// Format: lines split at "\n", each trimmed, then split at every single " " (two
// spaces give an empty field, read as 0). Lines with fewer than two fields are
// ignored. Keywords (case-sensitive): "key" semitone [scale], "kick"/"snare"/"hat"/
// "bass" t1 t2 ..., "bpm" n; anything else is ignored, so comments need no marker.
#include <string_view>

#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace keys {
// The track lists are "bt_" + kind, their cursors "bt_i_" + kind.
inline constexpr std::string_view beat_kinds[] = {"kick", "snare", "hat", "bass"};
// The kick track, whose emptiness tells the platformer to beat at its page tempo.
inline constexpr std::string_view bt_kick = "bt_kick";
inline constexpr rt::NumKey bk_key{"bk_key", 0}, bk_minor{"bk_minor", 1}, bk_bpm{"bk_bpm", 0};
// The music position of the previous frame, kept by the caller.
inline constexpr rt::NumKey bk_last_pos{"bk_last_pos", 0};
}  // namespace keys

// Resets the tracks, cursors, key and scale, then reads the file (resolved against the
// project root) when the path names one. A missing or non-UTF-8 file leaves the reset.
void bk_beats_load(std::string_view path);
void bk_beats_load(const rt::Value& path);
// Hits of the track with pos - 0.25 < t <= pos that the cursor passes now; advances
// the cursor, and restarts it when pos is more than a second behind bk_last_pos.
double bk_beat_hits(std::string_view kind, double pos);

}  // namespace modes
