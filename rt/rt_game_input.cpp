// Sound requests, key queries and movement axes, MIDI beats and the script-hook walk.
#include <cmath>
#include <span>

#include "rt/input_source.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_game_script.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace rt {

namespace {

// The keys the per-frame update hands to the scripts' "input" hooks, in this order.
constexpr std::string_view kInputKeys[16] = {"space", "enter", "e", "f", "q", "r", "tab", "1",
                                             "2",     "3",     "4", "escape", "j", "k", "x", "z"};

bool held(std::string_view name) { return input_source().key_down(name); }

}  // namespace

// This system has no sound output.
double game_sound(const Value&, double, double, double) { return 0; }
double game_music(const Value&) { return 0; }
Value game_sfx(double, double) { return Value::none(); }

bool game_key(std::string_view name) { return held(name); }
bool game_key_pressed(std::string_view name) { return input_source().key_pressed(name); }

double game_axis_x() {
    bool arrows = !mode_on(Mode::fps);  // the shooter turns with the arrow keys
    bool left = held("a") || (arrows && held("left"));
    bool right = held("d") || (arrows && held("right"));
    return (right ? 1 : 0) - (left ? 1 : 0);
}

double game_axis_y() {
    bool up = held("w") || held("up");
    bool down = held("s") || held("down");
    return (up ? 1 : 0) - (down ? 1 : 0);
}

Value game_midi_notes(double row) { return get_value(node_key(keys::midin_, nd_id(row)), list_new()); }

bool game_on_beat(double row, double t) {
    Value notes = game_midi_notes(row);
    std::span<const Value> items = list_items(notes);
    size_t n = items.size() / 3;
    for (size_t k = 0; k < n; k++) {
        double s = to_num(items[3 * k]);
        if (std::fabs(s - t) < 0.06) return true;
        if (s > t + 0.1) return false;  // notes are in time order: none later can match
    }
    return false;
}

void game_scripts_call(const Value& hook, double dt, const Value& arg) {
    double count = nd_count();
    for (double row = 0; row < count; row++) {
        Value script = nd_get(row, "scr");
        if (eq(script, empty_text()) || !(to_num(nd_get(row, "vis")) > 0.5)) continue;
        user_script(script, hook, row, dt, arg);
    }
}

Value game_input_keys() {
    Value list = list_new();
    for (std::string_view k : kInputKeys) list = list_append(list, text(k));
    return list;
}

}  // namespace rt
