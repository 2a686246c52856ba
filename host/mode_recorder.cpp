/*
 * Swaps each mode's hooks for ones that append a line to the log of the newest live recorder. The
 * hooks capture nothing, so they reach that recorder through the file-wide `current`. Constructor
 * and destructor save and restore both the rows and `current`, so recorders can nest but must end
 * in reverse order of creation.
 */
#include "host/mode_recorder.h"

#include <initializer_list>

#include "rt/store.h"
#include "rt/value.h"

namespace host {

namespace {

RecordingModes* current = nullptr;

template <rt::Mode M>
void note(std::string_view hook, std::initializer_list<rt::Value> args = {}) {
    // With no recorder alive the call goes unnoted, though a flag change beside it still happens.
    if (!current) return;
    std::string line(rt::mode_name(M));
    (line += '_') += hook;
    for (const rt::Value& a : args) {
        line += ' ';
        rt::display(line, a);
    }
    current->calls.push_back(std::move(line));
}

template <rt::Mode M>
void flag(bool on) {
    rt::put(rt::mode_flag(M), on ? 1.0 : 0.0);
}

template <rt::Mode M>
rt::ModeHooks recording_row() {
    using rt::num;
    using rt::Value;
    // The comma operator notes first; ready_to_exit then yields its right operand, false without a
    // recorder.
    return {
        .enter = [] { note<M>("enter"), flag<M>(true); },
        .leave = [] { note<M>("leave"), flag<M>(false); },
        .update = [](double dt) { note<M>("update", {num(dt)}); },
        .objectives_tick = [] { note<M>("objectives_tick"); },
        .ready_to_exit = [] { return note<M>("ready_to_exit"), current && current->ready; },
        .complete = [] { note<M>("complete"), flag<M>(false); },
        .fail = [](const Value& t) { note<M>("fail", {t}), flag<M>(false); },
        .message = [](const Value& t) { note<M>("message", {t}); },
        .view_model = [] { note<M>("view_model"); },
        .hud = [](double x, double y, double w, double h) { note<M>("hud", {num(x), num(y), num(w), num(h)}); },
        .lights = [] { note<M>("lights"); },
        .world_native = [] { note<M>("world_native"); },
        .backdrop = [] { note<M>("backdrop"); },
    };
}

// Indexed by the mode's numeric value, so the order must follow rt::Mode.
constexpr rt::ModeHooks (*kRows[])() = {recording_row<rt::Mode::fps>, recording_row<rt::Mode::brick>,
                                        recording_row<rt::Mode::orva>, recording_row<rt::Mode::story>};

}  // namespace

RecordingModes::RecordingModes(std::vector<std::string>& log) : calls(log), outer_(current) {
    for (rt::Mode m : rt::kModes) {
        size_t i = static_cast<size_t>(m);
        // Saved before registering replaces it; in a nested recorder this is the outer one's row.
        saved_[i] = rt::mode_row(m);
        rt::mode_register(m, kRows[i]());
    }
    current = this;
}

RecordingModes::~RecordingModes() {
    for (rt::Mode m : rt::kModes) rt::mode_register(m, saved_[static_cast<size_t>(m)]);
    current = outer_;
}

}  // namespace host
