// MIDI rolls of the game view.
#include <cmath>
#include <string>

#include "rt/rt_cam_wire.h"
#include "rt/rt_draw.h"
#include "rt/rt_midi.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/rt_solid.h"
#include "rt/value.h"

namespace rt {

namespace {

// Notes starting further ahead than this are not drawn yet.
constexpr double window_ahead = 6;
constexpr double max_notes = 64;
constexpr double units_per_second = 3;
// An octave is 12 * 0.18 = 2.16 units wide.
constexpr double units_per_semitone = 0.18;

}  // namespace

void draw_midi_nodes(double play_time) {
    double n = list_len(nk("id"));
    for (double row = 0; row < n; row++) {
        if (!kind_is(nd_get(row, "kind"), "midi") || !(to_num(nd_get(row, "b")) > 0.5) ||
            !(to_num(nd_get(row, "vis")) > 0.5))
            continue;
        std::string key(keys::midin_);
        display(key, nd_id(row));
        Value notes = get_value(key, Value::none());
        // The span does not own the items, so the Value above must outlive the loop.
        std::span<const Value> items = list_items(notes);
        // An incomplete last triple is dropped: 8 items give 2 notes.
        double m = std::floor(items.size() / 3.0);
        if (m == 0) continue;
        // The stored position: keyframes do not move the roll, and it never turns.
        Vec3 at = nd_world_pos_t(row, -1);
        double col = to_num(nd_colour(row));
        double drawn = 0;
        // Only drawn notes count toward the limit, so those already over do not use it up.
        for (size_t k = 0; k < m && drawn < max_notes; k++) {
            double onset = to_num(items[3 * k]), pitch = to_num(items[3 * k + 1]), dur = to_num(items[3 * k + 2]);
            double dt = onset - play_time;
            // A note stays until its end has passed the now line. Onset 10 and duration 2 at play
            // time 11 give dt -1 and a line from at.z - 3 to at.z + 3.
            if (dt > -dur && dt < window_ahead) {
                double xs = at.x + (pitch - 60) * units_per_semitone;
                double zs = at.z + units_per_second * dt;
                double ze = zs + max(0.2, units_per_second * dur);
                bool sounding = dt <= 0;
                double colour = sounding ? theme::midi_sounding : col;
                sw_line(xs, at.y, zs, xs, at.y, ze, colour, sounding ? 1 : 0.7);
                sw_line(xs - 0.08, at.y, zs, xs + 0.08, at.y, zs, colour, 1);
                drawn++;
            }
            // Relies on the triples being sorted by onset, as nothing after this one is looked at.
            if (dt > window_ahead) break;
        }
        // Drawn even when no note is in the window, but not for an empty list, which was skipped
        // above.
        sw_line(at.x - 6, at.y, at.z, at.x + 6, at.y, at.z, col, 0.6);
    }
}

}  // namespace rt
