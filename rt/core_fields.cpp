// Value widgets of the core: slider, drag-value field and text field.
#include <cmath>
#include <string>

#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/ds.h"
#include "rt/input_source.h"
#include "rt/raster.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"
#include "rt/widget_edit.h"
#include "runtime/number_text.h"
#include "runtime/rt_table.h"

using namespace runtime;

namespace rt {

bool u_has(double v) { return v > -900; }
bool u_has(const Value& v) { return to_num(v) > -900; }

double u_hslider(const WidgetId& id, double x, double y, double w, double h, double v, double lo,
                 double hi, double accent) {
    bool hot = u_hot(x, y, w, h);
    // The press stores both anchors even without Shift, because Shift may go down later in the
    // same drag.
    if (hot && flag(keys::mp)) {
        put(keys::active, id.value());
        put(keys::sl_x0, get(keys::mx));
        put(keys::sl_v0, v);
    }
    double result = kNoValue;
    if (id.equals(get_value(keys::active)) && flag(keys::md)) {
        double mx = get(keys::mx);
        // The disc's centre travels from x + 4 to x + w - 4, hence the 8 pixels off the width.
        // With x 100, w 108 and the pointer at 154, t is 0.5.
        double t = clampf((mx - x - 4) / (w - 8), 0, 1);
        if (u_shift()) {
            // Anchored on the press, not on the moment Shift went down.
            double v0 = get(keys::sl_v0, v), x0 = get(keys::sl_x0, u_mx());
            // On a slider 200 wide, 160 pixels from the press move the value by a tenth of the
            // range (160 / 1600).
            t = clampf((v0 - lo) / (hi - lo) + (mx - x0) / (w * 8), 0, 1);
        }
        result = lo + t * (hi - lo);
    }
    double wheel = get(keys::scroll);
    // Starts from v, not from a drag's result, and replaces that result if both happen in one
    // frame. wheel_used keeps one wheel movement from changing several widgets.
    if (hot && wheel != 0 && get(keys::wheel_used) < 0.5 && get(keys::blk) < 0.5) {
        result = clampf(v + wheel * (hi - lo) * 0.02, lo, hi);
        put(keys::wheel_used, 1);
    }

    // Draws this frame's new value at once; otherwise the disc would trail the pointer until the
    // caller passes the value back in.
    double d = result > -900 ? result : v;
    double t = clampf((d - lo) / (hi - lo), 0, 1);
    bool lit = hot || id.equals(u_active());
    double cy = y + h * 0.5;
    g_rrect(x, cy - 2, w, 4, 2, theme::slider_track);
    g_rrect_a(x, cy - 2, max(4, w * t), 4, 2, accent, lit ? 0.9 : 0.55);
    g_disc(x + 4 + (w - 8) * t, cy, lit ? 6 : 5, c_tint(accent, 1.25));
    return result;
}

namespace {

// The edit box of the drag-value field and the text field: the text from x + 6, or
// ending 6 pixels inside the right edge while it is edited and too long, clipped to
// the inner box, the caret after its end in the first half of every second.
void draw_edit_box(double x, double y, double w, double h, std::string_view t, bool editing) {
    g_rrect(x, y, w, h, 3, theme::edit_field);
    g_rframe(x, y, w, h, 3, editing ? theme::focus_outline : theme::border);
    double tw = g_text_w(12, t);
    double tx = x + 6;
    if (editing && tw > w - 12) tx = x + w - 6 - tw;
    ds_clip_to(x + 2, y, w - 4, h);
    g_text(tx, y + (h - 12) * 0.5 - 1, 12, theme::text, t);
    ds_clip_end();
    if (editing && u_caret_on())
        g_rect(min(tx + tw, x + w - 6), y + 4, 1, h - 8, theme::caret);
}

// The typed edit starts from three decimals, 0.12345 as 0.123, so committing it untouched gives
// the rounded number.
std::string edit_seed(double v) {
    std::string s;
    number_to_text(s, rt_round(v * 1000) / 1000);
    return s;
}

// Runs in place of the drag code while `focus` holds this id. Enter or a press elsewhere commits,
// Escape alone leaves without a value, and the edit buffer is released in whichever frame the
// focus is found gone.
double dragval_edit(const WidgetId& id, double x, double y, double w, double h, double v, double lo,
                    double hi) {
    bool hot = u_hot(x, y, w, h);
    bool editing = true;
    if (u_pressed() && !hot && get(keys::blk) < 0.5) {
        put(keys::focus, empty_text());
        editing = false;
    }
    // Typing of this frame counts even when a press elsewhere ends the edit.
    std::string text = edit_poll(id, edit_seed(v));
    draw_edit_box(x, y, w, h, text, editing);
    Value stored = rt::text(text);
    put(keys::dv_text, stored);

    InputSource& in = input_source();
    double result = kNoValue;
    if (in.key_pressed("enter") || (u_pressed() && !hot)) {
        Value trimmed = trim(stored);
        // Blank text commits nothing and the mark kNoValue stays; a typed 250 in a range of 0 to
        // 100 gives 100.
        if (!string_text(trimmed).empty()) result = clampf(to_number(trimmed), lo, hi);
        // Cleared only while it still names this field, so a focus that has moved on is not wiped.
        if (id.equals(get_value(keys::focus))) put(keys::focus, empty_text());
    }
    if (in.key_pressed("escape")) put(keys::focus, empty_text());
    if (!id.equals(get_value(keys::focus))) edit_release(id);
    return result;
}

}  // namespace

double u_dragval(const WidgetId& id, double x, double y, double w, double h, double v, double lo,
                 double hi, double step, std::string_view text) {
    if (id.equals(get_value(keys::focus))) return dragval_edit(id, x, y, w, h, v, lo, hi);

    bool hot = u_hot(x, y, w, h);
    // Tested before the plain press, so the click that opens the edit does not also set new drag
    // anchors.
    if (hot && flag(keys::dbl) && get(keys::blk) < 0.5) {
        put(keys::focus, id.value());
        std::string seed = edit_seed(v);
        put(keys::dv_text, rt::text(seed));
        edit_take(id, seed);
        return kNoValue;
    }
    if (hot && flag(keys::mp)) {
        put(keys::active, id.value());
        put(keys::ddv_x, u_mx());
        put(keys::ddv_v, v);
    }
    double result = kNoValue;
    if (id.equals(get_value(keys::active)) && u_down()) {
        double sens = flag(keys::shift) ? step * 0.1 : step;
        // Counted from the press rather than added up frame by frame, so clamping loses nothing
        // when the pointer comes back. Pressed at 10 with step 0.5, 20 pixels to the right give
        // 20, or 11 with Shift.
        double r = clampf(get(keys::ddv_v, v) + (get(keys::mx) - get(keys::ddv_x)) * sens, lo, hi);
        // A button held without changing the value reports nothing, so callers don't see an edit
        // in each frame of the hold.
        if (std::fabs(r - v) > 1e-7) result = r;
    }
    double wheel = get(keys::scroll);
    if (hot && wheel != 0 && get(keys::wheel_used) < 0.5) {
        result = clampf(v + wheel * step * 4, lo, hi);
        put(keys::wheel_used, 1);
    }
    bool lit = hot || id.equals(u_active());
    g_rrect(x, y, w, h, 3, lit ? theme::field_hover : theme::field);
    std::string shown = raster().fit(get(keys::font), 12, w - 6, text);
    g_text_c(x + w * 0.5, y + (h - 12) * 0.5 - 1, 12, theme::text, shown);
    return result;
}

double u_dragval(const WidgetId& id, double x, double y, double w, double h, double v, double lo,
                 double hi, double step, const Value& text) {
    if (text.is_string()) return u_dragval(id, x, y, w, h, v, lo, hi, step, string_text(text));
    return u_dragval(id, x, y, w, h, v, lo, hi, step, display(text));
}

namespace {

// The text field's frame; the text shown (the edit buffer while focused).
std::string_view textfield(const WidgetId& id, double x, double y, double w, double h,
                           std::string_view text, bool& focused) {
    focused = id.equals(get_value(keys::focus));
    bool hot = u_hot(x, y, w, h);
    bool press = flag(keys::mp);
    // Leaving comes before entering and polling: once focus is dropped here, the rest of the call
    // shows and returns the caller's text. What was typed survives because the caller stored what
    // earlier focused frames returned.
    if (focused && press && !hot && get(keys::blk) < 0.5) {
        put(keys::focus, empty_text());
        edit_release(id);
        focused = false;
    }
    if (press && hot && !focused) {
        put(keys::focus, id.value());
        // The buffer is seeded before the poll below, so typing in the frame of the press already
        // lands in this field's text.
        edit_take(id, text);
        focused = true;
    }
    if (focused) text = edit_poll(id, text);
    draw_edit_box(x, y, w, h, text, focused);
    return text;
}

}  // namespace

Value u_textfield(const WidgetId& id, double x, double y, double w, double h, const Value& text) {
    bool focused;
    if (text.is_string()) {
        std::string_view shown = textfield(id, x, y, w, h, string_text(text), focused);
        // Unchanged typing gives the caller's own value back: no new text a frame.
        return focused && shown != string_text(text) ? rt::text(shown) : text;
    }
    // The displayed text is a temporary that lasts to the end of this statement, so the result is
    // copied into a string here. Unfocused, the caller's value goes back with its own type;
    // focused, it becomes text.
    std::string shown(textfield(id, x, y, w, h, display(text), focused));
    return focused ? rt::text(shown) : text;
}

std::string u_textfield(const WidgetId& id, double x, double y, double w, double h,
                        std::string_view text) {
    bool focused;
    return std::string(textfield(id, x, y, w, h, text, focused));
}

}  // namespace rt
