// The design system's controls: option selector, on/off switch and value knob.
#include <cmath>
#include <string>

#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/ds.h"
#include "rt/raster.h"
#include "rt/store.h"
#include "rt/value.h"

namespace rt {

// The same pass draws and hit-tests each chip. `chosen` is compared with the running index, so -1
// or a number past the end marks nothing.
double ds_selector(const WidgetId&, double x, double y, double size, const Value& options,
                   double chosen, double active_col, std::string_view tip_prefix) {
    double neutral = ds_col("ink");
    double answer = -1;
    double i = 0;
    std::string tip;
    for (const Value& option : list_items(options)) {
        bool marked = i == chosen;
        double w = ds_word_w(size, option);
        ds_word(x, y, size, option, marked ? active_col : neutral, marked);
        if (u_hot(x, y, w, size)) {
            if (!tip_prefix.empty()) {
                tip.assign(tip_prefix);
                tip += ": ";
                display(tip, option);
                u_tip(text(tip));
            }
            if (get(keys::mp) > 0.5) answer = i;
        }
        // The 7-pixel gap belongs to no chip's hot area. Three letters at size 12 take 3 × 13 = 39
        // pixels, so the next chip starts 46 further on.
        x += w + 7;
        i++;
    }
    return answer;
}

double ds_selector_w(double size, const Value& options) {
    double w = 0;
    // Must step as ds_selector does; the gap after the last chip is counted too.
    for (const Value& option : list_items(options)) w += ds_word_w(size, option) + 7;
    return w;
}

double ds_switch(const WidgetId&, double x, double y, double size, std::string_view label, bool on,
                 double on_col, std::string_view tip) {
    double col = on ? on_col : ds_col("ink");
    raster().outline(x, y, size, size, col, 0.8);
    ds_brackets(x, y, size, size, 4, col);
    if (on) {
        // Inset by one pixel to stay off the outline; the two passes cross at right angles.
        ds_hatch(x + 1, y + 1, size - 2, size - 2, on_col, 45, 3, 0.7);
        ds_hatch(x + 1, y + 1, size - 2, size - 2, on_col, 135, 3, 0.7);
    }
    ds_word(x + size + 5, y + (size - 12) * 0.5, 12, label, col, false);
    // The label starts at size + 5, so the hot strip runs 3 pixels past its end.
    if (!u_hot(x, y, size + 8 + ds_word_w(12, label), size)) return -1;
    if (!tip.empty()) u_tip(text(std::string(tip) + (on ? " (on)" : " (off)")));
    if (get(keys::mp) > 0.5) return on ? 0 : 1;
    return -1;
}

double ds_switch(const WidgetId& id, double x, double y, double size, std::string_view label,
                 const Value& on, double on_col, std::string_view tip) {
    return ds_switch(id, x, y, size, label, truth(on), on_col, tip);
}

namespace {

double rad(double deg) { return deg * 3.14159265 / 180; }

void radial(double cx, double cy, double deg, double r0, double r1, double col, double alpha) {
    double c = std::cos(rad(deg)), s = std::sin(rad(deg));
    raster().line(cx + c * r0, cy + s * r0, cx + c * r1, cy + s * r1, col, alpha);
}

void arc_step(double cx, double cy, double deg, double r, double col, double alpha) {
    // The 15 degrees match the loop step in ds_knob, so neighbouring chords join end to end.
    double a0 = rad(deg), a1 = rad(deg + 15);
    raster().line(cx + std::cos(a0) * r, cy + std::sin(a0) * r, cx + std::cos(a1) * r,
                  cy + std::sin(a1) * r, col, alpha);
}

}  // namespace

double ds_knob(const WidgetId& id, double cx, double cy, double radius, std::string_view label,
               double value, double col, std::string_view drag_label, std::string_view tip) {
    double reach = radius + 3;
    // The extra 14 pixels take in the label drawn under the dial.
    bool hot = u_hot(cx - reach, cy - reach, 2 * reach, 2 * reach + 14);
    bool active = id.equals(get_value(keys::active));
    if (hot && u_pressed()) {
        // Claims the drag and stores where it began. Later frames measure from this anchor, so the
        // drag goes on when the pointer leaves the dial.
        put(keys::active, id.value());
        put(keys::kn_y, u_my());
        put(keys::kn_v, value);
        active = true;
    }
    double answer = kNoValue;
    if (active) {
        if (get(keys::md) > 0.5) {
            double speed = get(keys::shift) > 0.5 ? 600 : 150;
            // Up raises the value: pressed at 0.4 and moved up 30 pixels gives 0.4 + 30/150 = 0.6,
            // or 0.45 with Shift.
            double cand = clampf(get(keys::kn_v, value) + (get(keys::kn_y) - u_my()) / speed, 0, 1);
            if (std::fabs(cand - value) > 0.0005) answer = cand;
        } else {
            put(keys::active, empty_text());
            active = false;
        }
    } else {
        double wheel = get(keys::scroll);
        // The wheel counts only if nothing has claimed it yet; claiming it here keeps a second
        // knob from turning too.
        if (hot && wheel != 0 && get(keys::wheel_used) < 0.5) {
            answer = clampf(value + wheel * (u_shift() ? 0.004 : 0.02), 0, 1);
            put(keys::wheel_used, 1);
        }
    }
    if (hot && !tip.empty()) u_tip(text(tip));

    // Draws a new value in the frame it is made; the -500 test tells the no-value mark from a real
    // 0 to 1 result.
    double a = 270 * (answer > -500 ? answer : value);
    for (double s = 0; s < 270; s += 15) {
        bool lit = s < a;
        arc_step(cx, cy, 135 + s, radius, col, lit ? 0.95 : 0.4);
        arc_step(cx, cy, 135 + s, radius * 0.58, col, lit ? 0.8 : 0.3);
    }
    for (double s = 0; s <= 270; s += 10) {
        // The sweep starts at 135 degrees, lower left since y grows downward, so 0.5 points
        // straight up (270). Ticks past the value are thinned to every 20 degrees.
        if (s <= a) radial(cx, cy, 135 + s, radius * 0.58, radius, col, 0.7);
        else if (std::fmod(s, 20) == 0) radial(cx, cy, 135 + s, radius * 0.58, radius, col, 0.3);
    }
    double b = rad(135 + a);
    double L = radius * 0.58 - 1;
    double tx = cx + std::cos(b) * L, ty = cy + std::sin(b) * L;
    Raster& r = raster();
    r.line(cx - std::sin(b) * 2.5, cy + std::cos(b) * 2.5, tx, ty, col, 0.9);
    r.line(cx + std::sin(b) * 2.5, cy - std::cos(b) * 2.5, tx, ty, col, 0.9);
    r.ring(cx, cy, 2.5, col, 1);

    std::string_view shown = active ? drag_label : label;
    double w = ds_word_w(9, shown);
    ds_word(cx - w * 0.5, cy + radius + 4, 9, shown, active ? c_mix(col, 16777215, 0.35) : col, active);
    return answer;
}

}  // namespace rt
