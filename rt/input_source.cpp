/*
 * Answers a frame's questions about pointer, buttons, wheel, keys, clock and typed text, from the
 * runtime's records or from values kept in the store. input_source() picks who answers at each
 * call: the source put in place, or the live one, with the drive laid over it while the fake_on
 * flag is set. The drive takes what it can from the store and hands the rest to the source below.
 * Pointer motion lives apart from the sources, in one static record that note_pointer writes and
 * pointer_motion reads, so a frame's note has to come before its reads.
 */
#include "rt/input_source.h"

#include "base/text.h"
#include "rt/core_keys.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/rt_table.h"
#include "runtime/run_context.h"
#include "runtime/value.h"
#include "runtime/window.h"

using namespace runtime;

namespace rt {

namespace {

class LiveInput final : public InputSource {
public:
    double mouse_x() override { return mouse_state().x; }
    double mouse_y() override { return mouse_state().y; }
    // The button number is a bit index: with buttons at 6, button 1 gives 6 >> 1 = 3, whose low
    // bit is 1, and button 0 gives 0.
    bool mouse_down(int button) override { return (mouse_state().buttons >> button) & 1; }
    double mouse_scroll() override { return run_context().input.wheel; }
    bool key_down(std::string_view name) override { return ::key_down(name); }
    double time_now() override { return word_to_double(rt_time()); }
    bool key_pressed(std::string_view name) override { return ::key_pressed(name); }
    void text_set(std::string_view) override {}  // the builtin ignores it too
    std::string text_poll() override { return text_take(); }
    double take_scroll() override {
        double wheel = run_context().input.wheel;
        run_context().input.wheel = 0;
        return wheel;
    }
    // The report bytes stay as they are, so quiet() still answers false while one of them is set.
    void forget_typed() override {
        InputState& in = run_context().input;
        in.text.clear();
        in.key_events.clear();
        for (uint8_t& d : in.downs) d = 0;
    }
    bool quiet() override {
        const InputState& in = run_context().input;
        auto none = [](const auto& bytes) {
            for (uint8_t b : bytes)
                if (b) return false;
            return true;
        };
        return in.key_events.empty() && in.text.empty() && none(in.report) && none(in.downs) &&
               mouse_state().buttons == 0 && in.wheel == 0;
    }
};

// The names of a held set such as "w+lctrl", one at a time, until `each` answers true.
template <class Each>
bool each_held_name(std::string_view set, Each each) {
    size_t from = 0;
    // `<=` rather than `<`: "w+" gives "w" and then an empty name, and an empty set gives one
    // empty name, so callers have to cope with blanks.
    while (from <= set.size()) {
        size_t plus = set.find('+', from);
        if (plus == std::string_view::npos) plus = set.size();
        if (each(set.substr(from, plus - from))) return true;
        from = plus + 1;
    }
    return false;
}

// Whether one name of a held set holds the key asked for (`want` lower-case, `codes`
// its key codes), by key codes as the keyboard report is read ("ctrl" is down while
// "lctrl" is held); names without a code (event names) compare as they are.
bool names_key(std::string_view held_name, std::string_view want, const KeyCodes& codes) {
    std::string name = base::ascii_lower(held_name);
    KeyCodes have = key_code_by_name(name);
    if (!name.empty() && name == want) return true;
    // A held name counts by its first code alone, while the asked name may match by any of its
    // codes.
    for (int i = 0; i < codes.count; i++)
        if (have.count > 0 && have.code[0] == codes.code[i]) return true;
    return false;
}

bool holds(const Value& held, std::string_view asked) {
    if (!held.is_string()) return false;
    std::string want = base::ascii_lower(asked);
    KeyCodes codes = key_code_by_name(want);
    return each_held_name(string_text(held), [&](std::string_view name) { return names_key(name, want, codes); });
}

class DriveInput final : public InputSource {
public:
    // Null until input_source() sets it, which it does before handing out the drive.
    InputSource* below = nullptr;

    double mouse_x() override { return get(keys::fake_x); }
    double mouse_y() override { return get(keys::fake_y); }
    bool mouse_down(int button) override { return button == 0 ? flag(keys::fake_d) : below->mouse_down(button); }
    double mouse_scroll() override { return 0; }
    bool key_down(std::string_view name) override {
        return holds(get_value(keys::fake_keys), name) || below->key_down(name);
    }
    // Frame 90 reads as 1.5 s, however long the frames really took.
    double time_now() override { return get(keys::frame) / kDriveRate; }
    bool key_pressed(std::string_view name) override {
        // With "w" in the previous set and "w+lctrl" in this one, "ctrl" has joined and "w" has
        // not.
        bool joined = holds(get_value(keys::fake_keys), name) && !holds(get_value(keys::fake_keys_prev), name);
        return joined || below->key_pressed(name);
    }
    void text_set(std::string_view t) override { below->text_set(t); }
    std::string text_poll() override { return below->text_poll(); }
    double take_scroll() override {
        below->take_scroll();  // the driven wheel is 0; the live one is still used up
        return 0;
    }
    void forget_typed() override { below->forget_typed(); }
    // An entry due this frame moves the pointer or a button; a held set holds keys.
    bool quiet() override {
        double i = get(keys::dv_i);
        // The length test comes first, so list_get is not asked past the end. An entry for frame
        // 12 is due from frame 12 until dv_i moves past it.
        bool due = i < list_len(keys::dv_f) && to_num(list_get(keys::dv_f, i)) <= get(keys::frame);
        Value held = get_value(keys::fake_keys);
        return !due && !flag(keys::fake_d) && !(held.is_string() && !string_text(held).empty()) && below->quiet();
    }
};

struct Pointer {
    InputSource* source = nullptr;
    bool seen = false;
    double x = kNoPointer, y = kNoPointer;
    PointerMotion motion{0, 0};
};

Pointer& pointer() {
    static Pointer p;
    return p;
}

}  // namespace

Value held_without(const Value& held, std::string_view key) {
    if (!held.is_string()) return held;
    std::string want = base::ascii_lower(key);
    KeyCodes codes = key_code_by_name(want);
    std::string_view set = string_text(held);
    std::string kept;
    each_held_name(set, [&](std::string_view name) {
        if (!name.empty() && !names_key(name, want, codes)) {
            if (!kept.empty()) kept += '+';
            kept += name;
        }
        return false;
    });
    // Dropping a name shortens the text, so equal lengths mean nothing went and the old value can
    // be returned: "w+lctrl" less "ctrl" is "w", 1 character against 7.
    return kept.size() == set.size() ? held : text(kept);
}

InputSource& input_source() {
    static LiveInput live;
    static DriveInput drive;
    Pointer& p = pointer();
    InputSource& source = p.source ? *p.source : live;
    if (!flag(keys::fake_on)) return source;
    // Set again at each call, so the drive follows a source that was changed meanwhile.
    drive.below = &source;
    return drive;
}

Modifiers held_modifiers(InputSource& in) {
    // Both answers are stored before they are joined, since || would skip the right key's question
    // once the left is down.
    bool ls = in.key_down("lshift"), rs = in.key_down("rshift");
    bool lc = in.key_down("lctrl"), rc = in.key_down("rctrl");
    bool la = in.key_down("lalt"), ra = in.key_down("ralt");
    return Modifiers{ls || rs, lc || rc, la || ra};
}

// The source is borrowed and has to outlive its use here. The fresh record also clears `seen`, so
// the next note gives motion 0.
void set_input_source(InputSource* source) { pointer() = Pointer{source}; }

PointerMotion pointer_motion() { return pointer().motion; }

void note_pointer(double x, double y) {
    Pointer& p = pointer();
    // Without these tests, a mouse appearing or leaving would count as a jump from or to
    // kNoPointer. From (100, 50) to (104, 47) the motion is (4, -3).
    bool both = p.seen && p.x != kNoPointer && x != kNoPointer;
    p.motion = both ? PointerMotion{x - p.x, y - p.y} : PointerMotion{0, 0};
    p.seen = true;
    p.x = x;
    p.y = y;
}

}  // namespace rt
