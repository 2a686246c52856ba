#pragma once
// MIDI rolls: the notes of every shown "midi" node whose b is on, as 3-D lines that run
// toward a now line across the node (3 units per second along -z, pitch along x). The
// note list is "midin_" + id: flat triples of onset, pitch and duration in seconds.
#include <string_view>

#include "rt/rt_game_keys.h"

namespace rt {

void draw_midi_nodes(double play_time);

}  // namespace rt
