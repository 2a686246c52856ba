#include "rt/input_source.h"

#include "runtime/rt_table.h"
#include "runtime/run_context.h"
#include "runtime/value.h"
#include "runtime/window.h"

using namespace runtime;

namespace rt {

namespace {

constexpr double kNoMouse = -10000;

class LiveInput final : public InputSource {
public:
    double mouse_x() override { return mouse_state().x; }
    double mouse_y() override { return mouse_state().y; }
    bool mouse_down(int button) override { return (mouse_state().buttons >> button) & 1; }
    double mouse_scroll() override { return run_context().input.wheel; }
    bool key_down(std::string_view name) override { return ::key_down(name); }
    double time_now() override { return word_to_double(rt_time()); }
    bool key_pressed(std::string_view name) override { return ::key_pressed(name); }
    void text_set(std::string_view) override {}  // the builtin ignores it too
    std::string text_poll() override { return text_take(); }
};

struct Pointer {
    InputSource* source = nullptr;
    bool seen = false;
    double x = kNoMouse, y = kNoMouse;
    PointerMotion motion{0, 0};
};

Pointer& pointer() {
    static Pointer p;
    return p;
}

}  // namespace

InputSource& input_source() {
    static LiveInput live;
    Pointer& p = pointer();
    return p.source ? *p.source : live;
}

void set_input_source(InputSource* source) { pointer() = Pointer{source}; }

PointerMotion pointer_motion() { return pointer().motion; }

void note_pointer(double x, double y) {
    Pointer& p = pointer();
    bool both = p.seen && p.x != kNoMouse && x != kNoMouse;
    p.motion = both ? PointerMotion{x - p.x, y - p.y} : PointerMotion{0, 0};
    p.seen = true;
    p.x = x;
    p.y = y;
}

}  // namespace rt
