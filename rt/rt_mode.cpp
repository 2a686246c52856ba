/*
 * Routes calls for a game mode through a static table of function pointers indexed by the Mode
 * value. mode_register fills a row, and the calls look the row up each time, so a replaced hook
 * takes effect at the next call. Whether a mode is on is not held in the table but in the store,
 * under its flag key: mode_on reads it, and the fallbacks of enter, leave, complete and fail write
 * it. A mode has to be registered before its calls, or they take these fallbacks.
 */
#include "rt/rt_mode.h"

#include <iterator>

#include "rt/store.h"
#include "rt/value.h"

namespace rt {

namespace {

struct ModeNames {
    std::string_view name, flag;
};
// Indexed by the enum value, so the entries must stay in the order of Mode.
constexpr ModeNames kNames[] = {{"fps", "fps_on"}, {"brick", "bk_on"}, {"orva", "ov_on"}, {"story", "sy_on"}};

size_t index(Mode m) { return static_cast<size_t>(m); }

// A function-local static is built at the first call, so the table exists with null hooks however
// early a mode registers.
ModeHooks (&rows())[std::size(kModes)] {
    static ModeHooks table[std::size(kModes)];
    return table;
}

void switch_flag(Mode m, bool on) { put(mode_flag(m), on ? 1.0 : 0.0); }

}  // namespace

std::string_view mode_name(Mode m) { return kNames[index(m)].name; }
std::string_view mode_flag(Mode m) { return kNames[index(m)].flag; }

void mode_register(Mode m, const ModeHooks& hooks) { rows()[index(m)] = hooks; }
ModeHooks& mode_row(Mode m) { return rows()[index(m)]; }

bool mode_on(Mode m) { return get(mode_flag(m), 0) > 0.5; }

bool any_mode_on() {
    for (Mode m : kModes)
        if (mode_on(m)) return true;
    return false;
}

void mode_enter(Mode m) {
    // A filled hook returns before switch_flag, so the flag stays as the hook leaves it.
    if (auto f = mode_row(m).enter) return f();
    switch_flag(m, true);
}

void mode_leave(Mode m) {
    if (auto f = mode_row(m).leave) return f();
    switch_flag(m, false);
}

void mode_update(Mode m, double dt) {
    if (auto f = mode_row(m).update) f(dt);
}

void mode_objectives_tick(Mode m) {
    if (auto f = mode_row(m).objectives_tick) f();
}

bool mode_ready_to_exit(Mode m) {
    auto f = mode_row(m).ready_to_exit;
    return f && f();
}

void mode_complete(Mode m) {
    if (auto f = mode_row(m).complete) return f();
    switch_flag(m, false);
}

void mode_fail(Mode m, const Value& text) {
    if (auto f = mode_row(m).fail) return f(text);
    switch_flag(m, false);
}

void mode_message(Mode m, const Value& text) {
    if (auto f = mode_row(m).message) f(text);
}

void mode_view_model(Mode m) {
    if (auto f = mode_row(m).view_model) f();
}

void mode_hud(Mode m, double x, double y, double w, double h) {
    if (auto f = mode_row(m).hud) f(x, y, w, h);
}

void mode_lights(Mode m) {
    if (auto f = mode_row(m).lights) f();
}

void mode_world_native(Mode m) {
    if (auto f = mode_row(m).world_native) f();
}

void mode_backdrop(Mode m) {
    if (auto f = mode_row(m).backdrop) f();
}

bool mode_draws_node(double row) {
    for (Mode m : kModes) {
        auto f = mode_row(m).draws_node;
        // The flag is tested before the call, so a mode that is off cannot claim a node.
        if (f && mode_on(m) && f(row)) return true;
    }
    return false;
}

}  // namespace rt
