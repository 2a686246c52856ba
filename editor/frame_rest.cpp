#include "editor/frame_rest.h"

#include <string_view>

#include "editor/editor_keys.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/input_source.h"
#include "rt/store.h"
#include "rt/widget_edit.h"
#include "runtime/state_store.h"

namespace editor {

namespace {

// Keys that follow the clock in every frame. The picture reads the clock only through
// the wake time it asked for, so they are no change a resting loop must redraw for.
constexpr std::string_view kClockKeys[] = {rt::keys::now.name,    rt::keys::dt.name,     rt::keys::frame.name,
                                           keys::frame_ms.name,   rt::keys::wake_t.name, rt::keys::tip_t.name};

}  // namespace

bool frame_rest_untouched(const FrameRest& rest) { return runtime::state_write_count() == rest.writes; }

bool frame_rest_begin(FrameRest& rest, bool untouched, bool shot_next) {
    rest.rested = false;
    if (!rest.on) return false;
    // Written between frames (a command run from outside a frame): the last picture may be stale.
    if (!untouched) rest.settled = false;
    if (rt::flag(keys::playing) || rt::flag(keys::tl_playing)) {
        rest.quiet = false;
        return false;
    }
    rt::InputSource& in = rt::input_source();
    if (!rt::edit_held()) in.text_poll();  // what the next field to take the buffer would throw away
    rest.quiet = in.quiet() && in.mouse_x() == rest.pointer_x && in.mouse_y() == rest.pointer_y;
    double now = in.time_now();
    rest.rested = rest.quiet && rest.settled && !shot_next && now < rt::u_wake_time();
    if (!rest.rested) return false;
    // The clock moves on as in a drawn frame, so the next one steps one frame.
    rt::put(rt::keys::now, now);
    rest.skipped++;
    return true;
}

void frame_rest_end(FrameRest& rest) {
    if (!rest.on) return;
    rt::InputSource& in = rt::input_source();
    uint64_t print = rest.quiet ? runtime::state_fingerprint(kClockKeys) : 0;
    rest.settled = rest.quiet && print == rest.print;
    rest.print = print;
    rest.pointer_x = in.mouse_x();
    rest.pointer_y = in.mouse_y();
}

void frame_rest_mark(FrameRest& rest) { rest.writes = runtime::state_write_count(); }

}  // namespace editor
