/*
 * Runs one frame of an immediate-mode interface: pointer, buttons, modifiers and clock are sampled
 * into keys of a shared store, and widgets read them back while they draw. u_begin must come
 * before the widgets and u_end after them, because presses and releases are found by comparing the
 * new sample with the one stored last frame. A widget draws itself and reports its click in the
 * same call; between frames the active id in the store remembers what was pressed. The other
 * helpers make number texts, pack colours and pass text and shapes to the raster.
 */
#include "rt/core.h"

#include <cmath>
#include <string>
#include <utility>

#include "base/utf8.h"
#include "rt/core_keys.h"
#include "rt/ds.h"
#include "rt/icons.h"
#include "rt/input_source.h"
#include "rt/raster.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"
#include "rt/widget_edit.h"
#include "runtime/number_text.h"
#include "runtime/rt_table.h"

using namespace base;
using namespace runtime;

namespace rt {

namespace {

double b01(bool b) { return b ? 1 : 0; }

// Read from the store at each call, so a changed font shows from the next text drawn.
double font() { return get(keys::font); }

std::string num_text(double v) {
    std::string out;
    number_to_text(out, v);
    return out;
}

// ---- Frame input -----------------------------------------------------------------

struct Sample {
    double x, y, left, right, middle, wheel;
};

// Applies every scripted entry that is due by this frame; the last one wins. The held
// keys of the frame before (Enter let go) stay beside the new ones, for the presses and
// releases.
void apply_script() {
    // dv_i is the index of the next entry and lives in the store, so an entry is applied once and
    // the walk resumes there next frame. It stops at the first entry that is not yet due, so the
    // frames in dv_f must be in ascending order.
    double f = get(keys::frame);
    // Enter is typed, as on the serial line, never held: every entry that names it
    // ("return" or "enter") is one Enter.
    Value before = get_value(keys::fake_keys), held = held_without(before, "enter");
    // The keys without Enter become the previous set before new entries are applied. An Enter
    // named again this frame therefore counts as a new press.
    put(keys::fake_keys_prev, held);
    if (!eq(held, before)) put(keys::fake_keys, held);
    for (;;) {
        double i = get(keys::dv_i);
        if (!(i < list_len(keys::dv_f))) break;
        if (!(to_num(list_get(keys::dv_f, i)) <= f)) break;
        put(keys::fake_x.name, list_get(keys::dv_x, i));
        put(keys::fake_y.name, list_get(keys::dv_y, i));
        put(keys::fake_d.name, list_get(keys::dv_d, i));
        Value named = list_get(keys::dv_k, i);
        // An entry without a key text moves the pointer and the button but leaves the held keys
        // alone.
        if (named.is_string()) put(keys::fake_keys, named);
        put(keys::dv_i, i + 1);
    }
}

}  // namespace

// Takes the sample for the frame and derives the edges, the pointer movement and the time step
// from it. The old values are read before the new ones replace them; storing md or mx any earlier
// would lose presses and movement.
void u_begin() {
    edit_frame_start();
    InputSource& in = input_source();
    Sample s{in.mouse_x(),           in.mouse_y(),           b01(in.mouse_down(0)),
             b01(in.mouse_down(1)), b01(in.mouse_down(2)), in.mouse_scroll()};
    // A script replaces the position and the left button and silences the wheel; the right and
    // middle buttons still come from the input source.
    if (flag(keys::fake_on)) {
        apply_script();
        s.x = get(keys::fake_x);
        s.y = get(keys::fake_y);
        s.left = get(keys::fake_d);
        s.wheel = 0;
    }
    note_pointer(s.x, s.y);  // the scripted pointer moves mouse_dx and mouse_dy as a live one
    double old_md = get(keys::md), old_mrd = get(keys::mrd), old_mmd = get(keys::mmd);
    double t = in.time_now();

    // These hold for one frame only, so they are cleared before the tests below may set them
    // again.
    for (NumKey key : {keys::wheel_used, keys::bar_busy, keys::mp, keys::mr, keys::mrp, keys::mmp, keys::dbl}) put(key, 0);

    if (s.left > 0.5 && old_md < 0.5) {
        put(keys::mp, 1);
        put(keys::press_x, s.x);
        put(keys::press_y, s.y);
        double lt = get(keys::lastclick_t), lx = get(keys::lastclick_x), ly = get(keys::lastclick_y);
        // A double click needs both presses less than 0.4 s and 5 units apart on each axis.
        // Presses at 1.0 s and 1.3 s at the same spot make a pair; one at 1.5 s then finds the
        // time set to -10 and starts afresh.
        if (t - lt < 0.4 && std::fabs(s.x - lx) < 5 && std::fabs(s.y - ly) < 5) {
            put(keys::dbl, 1);
            put(keys::lastclick_t, -10);  // a third quick click opens a new pair
        } else {
            put(keys::lastclick_t, t);
            put(keys::lastclick_x, s.x);
            put(keys::lastclick_y, s.y);
        }
    }
    if (s.left < 0.5 && old_md > 0.5) put(keys::mr, 1);
    if (s.right > 0.5 && old_mrd < 0.5) put(keys::mrp, 1);
    if (s.middle > 0.5 && old_mmd < 0.5) put(keys::mmp, 1);

    // On the first frame mx is not stored yet, so the default makes the previous position equal to
    // the current one and the movement is 0.
    put(keys::pmx, get(keys::mx.name, s.x));
    put(keys::pmy, get(keys::my.name, s.y));
    put(keys::md, s.left);
    put(keys::mrd, s.right);
    put(keys::mmd, s.middle);
    put(keys::mx, s.x);
    put(keys::my, s.y);
    put(keys::scroll, s.wheel);

    Modifiers mods = held_modifiers(in);
    put(keys::shift, b01(mods.shift));
    put(keys::ctrl, b01(mods.ctrl));
    put(keys::alt, b01(mods.alt));

    double d = t - get(keys::now.name, t);
    // The step is held between 1 ms and 50 ms. The first frame, where d is 0, gives 0.001, and a
    // stall of 2 s gives 0.05, so animations neither divide by zero nor jump.
    put(keys::dt, d < 0.001 ? 0.001 : d > 0.05 ? 0.05 : d);
    put(keys::now, t);

    put(keys::tip, empty_text());
    put(keys::cursor_hand, 0);
    // Starts from kNever because u_wake_at only ever moves the time earlier; without the reset an
    // old request would stay in force.
    put(keys::wake_t, kNever);
}

// The active id is dropped only after the widgets have run, so on the frame of the release the
// pressed widget still finds itself active and can report its click.
void u_end() {
    // Right and middle drags (orbit, pan) own `active` as long as their button is held.
    if (get(keys::md) < 0.5 && get(keys::mrd) < 0.5 && get(keys::mmd) < 0.5) put(keys::active, empty_text());
}

double u_mx() { return get(keys::mx); }
double u_my() { return get(keys::my); }
double u_dx() { return get(keys::mx) - get(keys::pmx); }
double u_dy() { return get(keys::my) - get(keys::pmy); }
bool u_down() { return flag(keys::md); }
bool u_rdown() { return flag(keys::mrd); }
bool u_mdown() { return flag(keys::mmd); }
bool u_pressed() { return flag(keys::mp); }
bool u_released() { return flag(keys::mr); }
bool u_rpressed() { return flag(keys::mrp); }
bool u_mpressed() { return flag(keys::mmp); }
bool u_double() { return flag(keys::dbl); }
bool u_shift() { return flag(keys::shift); }
bool u_ctrl() { return flag(keys::ctrl); }
bool u_alt() { return flag(keys::alt); }
double u_scroll() { return get(keys::scroll); }
double u_dt() { return get(keys::dt); }
double u_now() { return get(keys::now); }

// Keeps the earliest time asked for in this frame, so several widgets can each ask without
// delaying one another.
void u_wake_at(double t) {
    if (t < get(keys::wake_t)) put(keys::wake_t, t);
}
void u_animate() { u_wake_at(get(keys::now)); }
double u_wake_time() { return get(keys::wake_t); }

// The caret is on in even half seconds and off in odd ones, and asks to be woken at the next
// change. At 3.7 s halves is 7, so it is off and the wake time is 4.0; at 4.2 s halves is 8, so it
// is on until 4.5.
bool u_caret_on() {
    double halves = std::floor(get(keys::now) * 2);
    u_wake_at((halves + 1) / 2);
    return std::fmod(halves, 2) < 0.5;
}

// ---- Hover, clip, active widget, tooltip ----------------------------------------

bool u_hot(double x, double y, double w, double h) {
    if (flag(keys::blk)) return false;
    double mx = get(keys::mx), my = get(keys::my);
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so two
    // widgets that share an edge are not both hot.
    if (mx < x || my < y || mx >= x + w || my >= y + h) return false;
    if (flag(keys::clip_on)) {
        if (mx < get(keys::clip_x0) || mx >= get(keys::clip_x1) || my < get(keys::clip_y0) ||
            my >= get(keys::clip_y1))
            return false;
    }
    return true;
}

// The plain geometric test: unlike u_hot it takes no notice of blk or of the clip rectangle.
bool u_in(double x, double y, double w, double h) {
    double mx = get(keys::mx), my = get(keys::my);
    return mx >= x && my >= y && mx < x + w && my < y + h;
}

// The rectangle goes to the raster for drawing and to the store for u_hot, so a part that is
// clipped away cannot be clicked. A second call replaces the stored rectangle rather than
// intersecting it, and u_unclip removes it instead of going back to an outer one.
void u_clip(double x, double y, double w, double h) {
    raster().clip(x, y, w, h);
    put(keys::clip_on, 1);
    put(keys::clip_x0, x);
    put(keys::clip_y0, y);
    put(keys::clip_x1, x + w);
    put(keys::clip_y1, y + h);
}

void u_unclip() {
    raster().unclip();
    put(keys::clip_on, 0);
}

Value u_active() { return get_value(keys::active); }
void u_set_active(const WidgetId& id) { put(keys::active, id.value()); }

// The time is stored with the text, so the tip can be dated; the text itself lasts until the next
// u_begin clears it.
void u_tip(const Value& text) {
    put(keys::tip, text);
    put(keys::tip_t, get(keys::now));
}

// ---- Values, number texts, colours -----------------------------------------------

Value sel(const Value& c, const Value& a, const Value& b) { return truth(c) ? a : b; }

double clampf(double v, double lo, double hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

// t is not clamped: values outside 0 to 1 run on past a or b.
double lerpf(double a, double b, double t) { return a + (b - a) * t; }

namespace {
// scale is a power of ten: 3.14159 with 10 becomes 31.4159, is rounded to 31 and shown as 3.1.
Value rounded_text(double v, double scale) { return text(num_text(rt_round(v * scale) / scale)); }

std::string pad2_text(double v) {
    std::string s = num_text(std::floor(v));
    return v < 10 ? "0" + s : s;
}
}  // namespace

Value fmt1(double v) { return rounded_text(v, 10); }
Value fmt2(double v) { return rounded_text(v, 100); }
Value fmt3(double v) { return rounded_text(v, 1000); }
Value pad2(double v) { return text(pad2_text(v)); }
double bool_num(const Value& v) { return truth(v) ? 1 : 0; }

// Parts are cut down, not rounded, so the seconds never show 60. For 75.5 m is 1, s is 15.5 and
// hundredths is 50, which gives "01:15.50". From 100 minutes on the first part simply grows wider.
Value fmt_time(double t) {
    double m = std::floor(t / 60);
    double s = t - m * 60;
    double hundredths = std::floor((s - std::floor(s)) * 100);
    return text(pad2_text(m) + ":" + pad2_text(std::floor(s)) + "." + pad2_text(hundredths));
}

namespace {
// fmod(v, 256). For a finite v >= +0 the remainder is v less 256 whole parts, and every
// step of that is exact (a power of two divides and multiplies, the remainder is
// representable), so it equals fmod's without the library call each face's shade made.
double mod256(double v) {
    if (v >= 0 && v < 0x1p60 && !std::signbit(v)) return v - 256 * std::floor(v / 256);
    return std::fmod(v, 256);
}
}  // namespace

// A colour is one number, red * 65536 + green * 256 + blue. For 3368601 the three functions give
// 51, 102 and 153. Red has no modulo, so a number above 16777215 gives a red above 255.
double c_r(double c) { return std::floor(c / 65536); }
double c_g(double c) { return mod256(std::floor(c / 256)); }
double c_b(double c) { return mod256(c); }

// Each channel is clamped and cut to a whole number before packing, so none can spill into its
// neighbour: 300, 12.9 and -4 become 255, 12 and 0, packed as 16714752.
double c_rgb(double r, double g, double b) {
    auto channel = [](double v) {
        if (v < 0) v = 0;
        if (v > 255) v = 255;
        // From 1 to 255 the whole part by truncation is the floor, without the library
        // call each shaded face paid; below 1 (0, -0) and NaN keep floor's answer.
        return v >= 1 ? static_cast<double>(static_cast<int>(v)) : std::floor(v);
    };
    return channel(r) * 65536 + channel(g) * 256 + channel(b);
}

double c_mix(double a, double b, double t) {
    return c_rgb(c_r(a) + (c_r(b) - c_r(a)) * t, c_g(a) + (c_g(b) - c_g(a)) * t,
                 c_b(a) + (c_b(b) - c_b(a)) * t);
}

// A k above 1 brightens and one below 1 darkens. A channel that reaches 255 stops there while the
// others go on, so strong tints drift towards white.
double c_tint(double c, double k) {
    return c_rgb(min(c_r(c) * k, 255), min(c_g(c) * k, 255), min(c_b(c) * k, 255));
}

// Three or more comma-separated parts are channels; anything else is a colour number.
double c_parse(const Value& s) {
    std::string shown;
    // shown keeps the text of a non-string value alive for as long as t points into it.
    std::string_view t = s.is_string() ? string_text(s) : (shown = display(s), std::string_view(shown));
    size_t c1 = t.find(',');
    size_t c2 = c1 == std::string_view::npos ? c1 : t.find(',', c1 + 1);
    if (c2 == std::string_view::npos) return text_to_f64(t);
    size_t c3 = t.find(',', c2 + 1);
    // Blue ends at a third comma if there is one, so "1,2,3,4" gives the channels 1, 2 and 3 and
    // the rest is ignored. With "10,20" there is no second comma, and the whole text was already
    // read as one number.
    std::string_view blue = t.substr(c2 + 1, c3 == std::string_view::npos ? c3 : c3 - c2 - 1);
    return c_rgb(text_to_f64(t.substr(0, c1)), text_to_f64(t.substr(c1 + 1, c2 - c1 - 1)),
                 text_to_f64(blue));
}

// Writes the form c_parse reads, so a whole colour number from 0 to 16777215 survives the round
// trip.
Value c_str(double c) {
    return text(num_text(c_r(c)) + "," + num_text(c_g(c)) + "," + num_text(c_b(c)));
}

// ---- Text and shapes ---------------------------------------------------------------

void g_text(double x, double y, double size, double colour, std::string_view t) {
    raster().text(font(), x, y, size, colour, t);
}

double g_text_w(double size, std::string_view t) { return raster().font_width(font(), size, t); }

// The width is measured with the same font and size that are drawn; otherwise the text would sit
// off centre.
void g_text_c(double cx, double y, double size, double colour, std::string_view t) {
    double f = font();
    Raster& r = raster();
    r.text(f, cx - r.font_width(f, size, t) * 0.5, y, size, colour, t);
}

void g_text_r(double rx, double y, double size, double colour, std::string_view t) {
    double f = font();
    Raster& r = raster();
    r.text(f, rx - r.font_width(f, size, t), y, size, colour, t);
}

void g_text_fit(double x, double y, double w, double size, double colour, std::string_view t) {
    double f = font();
    Raster& r = raster();
    r.text(f, x, y, size, colour, r.fit(f, size, w, t));
}

Value g_fit(double size, double w, std::string_view t) { return text(raster().fit(font(), size, w, t)); }

// Fills each line with as many words as fit w and returns the height used: three lines at size 12
// give 3 * 16 = 48, and an empty text gives 0, so the caller can place what follows below.
double g_text_wrap(double x, double y, double w, double size, double colour, std::string_view t) {
    double f = font();
    Raster& r = raster();
    double line_h = size + 4, cy = y;
    std::string line;
    auto flush = [&] {
        // A single word may be wider than w, since only a line of two or more words is measured
        // before it is kept; fit deals with that case.
        r.text(f, x, cy, size, colour, r.fit(f, size, w, line));
        cy += line_h;
    };
    size_t from = 0;
    for (;;) {
        size_t at = t.find(' ', from);
        std::string_view word = t.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (line.empty()) {
            line.assign(word);
        } else {
            std::string candidate = line + " " + std::string(word);
            if (r.font_width(f, size, candidate) > w) {
                flush();
                line.assign(word);
            } else {
                line = std::move(candidate);
            }
        }
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    // The last line has not been written by the loop, which flushes only when a further word does
    // not fit.
    if (!line.empty()) flush();
    return cy - y;
}

// Four copies in colour 0, each shifted by one unit, form the border. The coloured text must come
// last or they would cover it.
void g_text_outline(double x, double y, double size, double colour, std::string_view t) {
    g_text(x - 1, y, size, 0, t);
    g_text(x + 1, y, size, 0, t);
    g_text(x, y - 1, size, 0, t);
    g_text(x, y + 1, size, 0, t);
    g_text(x, y, size, colour, t);
}

// The plain shape calls draw with alpha 1; their forms ending in _a let the caller choose it.
void g_rect(double x, double y, double w, double h, double c) { raster().rect(x, y, w, h, c, 1); }
void g_rect_a(double x, double y, double w, double h, double c, double a) { raster().rect(x, y, w, h, c, a); }
void g_frame(double x, double y, double w, double h, double c) { raster().outline(x, y, w, h, c, 1); }
void g_frame_a(double x, double y, double w, double h, double c, double a) {
    raster().outline(x, y, w, h, c, a);
}
void g_rrect(double x, double y, double w, double h, double r, double c) {
    raster().rrect(x, y, w, h, r, c, 1);
}
void g_rrect_a(double x, double y, double w, double h, double r, double c, double a) {
    raster().rrect(x, y, w, h, r, c, a);
}
void g_rframe(double x, double y, double w, double h, double r, double c) {
    raster().rrect_outline(x, y, w, h, r, c, 1);
}
void g_line(double x1, double y1, double x2, double y2, double c) { raster().line(x1, y1, x2, y2, c, 1); }
void g_line_a(double x1, double y1, double x2, double y2, double c, double a) {
    raster().line(x1, y1, x2, y2, c, a);
}
void g_disc(double cx, double cy, double r, double c) { raster().disc(cx, cy, r, c, 1); }
void g_disc_a(double cx, double cy, double r, double c, double a) { raster().disc(cx, cy, r, c, a); }
void g_ring(double cx, double cy, double r, double c) { raster().ring(cx, cy, r, c, 1); }

void g_hsep(double x, double y, double w) { raster().rect(x, y, w, 1, theme::separator, 1); }
void g_vsep(double x, double y, double h) { raster().rect(x, y, 1, h, theme::separator, 1); }
void u_hsep(double x, double y, double w) { raster().rect(x, y, w, 1, theme::ui_separator, 1); }
void u_vsep(double x, double y, double h) { raster().rect(x, y, 1, h, theme::ui_separator, 1); }

void g_tri_a(double x0, double y0, double x1, double y1, double x2, double y2, double colour,
             double alpha) {
    raster().tri(x0, y0, x1, y1, x2, y2, colour, alpha);
}

void g_tri(double x0, double y0, double x1, double y1, double x2, double y2, double colour) {
    g_tri_a(x0, y0, x1, y1, x2, y2, colour, 1);
}

// An upper and a lower triangle share the horizontal diagonal from cx - r to cx + r.
void g_diamond(double cx, double cy, double r, double colour) {
    g_tri(cx - r, cy, cx, cy - r, cx + r, cy, colour);
    g_tri(cx - r, cy, cx, cy + r, cx + r, cy, colour);
}

// ---- Widgets ------------------------------------------------------------------------

namespace {

// The click rule: hot and was_active before the widget draws; a press over the widget
// takes the active id; the click is the release over it after a press on it.
struct Click {
    // was_active is the state before this frame's press is taken, and clicked() reads the release
    // flag when it is called. A press outside the widget that is released over it is no click, nor
    // is a press on it released elsewhere.
    bool hot, was_active;
    bool clicked() const { return was_active && hot && flag(keys::mr); }
};

// The old active id is read before a press replaces it. On the press frame the id is stored, on
// later frames was_active is true, and on the release frame clicked() holds if the pointer is
// still over the widget. Where widgets overlap, the one drawn last takes the press.
Click click_begin(const WidgetId& id, double x, double y, double w, double h) {
    Click c{u_hot(x, y, w, h), id.equals(get_value(keys::active))};
    if (c.hot && flag(keys::mp)) put(keys::active, id.value());
    return c;
}

}  // namespace

bool u_button(const WidgetId& id, double x, double y, double w, double h, std::string_view label,
              double accent) {
    Click c = click_begin(id, x, y, w, h);
    bool accented = accent > 0.5;
    double col = ds_col("ink");
    // The accent is never drawn itself; it picks one of two palette colours. An accent with red
    // 255 and blue 0 takes "asm", one with red 64 and blue 255 takes "call", and 0.5 or less means
    // no accent.
    if (accented) col = c_r(accent) > c_b(accent) + 30 ? ds_col("asm") : ds_col("call");
    Raster& r = raster();
    r.rect(x, y, w, h, c_mix(theme::button, 0, 0.35), 1);
    if (accented) ds_hatch(x + 1, y + 1, w - 2, h - 2, col, 45, 5, 0.22);
    if (c.hot) ds_hatch(x + 1, y + 1, w - 2, h - 2, col, 45, 4, 0.3);
    if (c.was_active && c.hot) r.rect(x, y, w, h, col, 0.25);
    r.outline(x, y, w, h, col, c.hot || accented ? 0.95 : 0.6);
    // Corner marks shrink with low buttons: a height of 12 gives 3.6 instead of 5.
    if (c.hot || accented) ds_brackets(x, y, w, h, min(5, h * 0.3), col);
    std::string t = r.fit(font(), 12, w - 8, label);
    g_text_c(x + w * 0.5, y + (h - 12) * 0.5 - 1, 12, theme::text, t);
    if (c.hot) put(keys::cursor_hand, 1);
    return c.clicked();
}

bool u_icon_button(const WidgetId& id, double x, double y, double w, double h,
                   std::string_view icon, double size, double colour, bool on) {
    Click c = click_begin(id, x, y, w, h);
    double bg = on ? theme::icon_button_on : theme::icon_button;
    if (c.hot) bg = c_tint(bg, 1.15);
    // Applied on top of the hover tint, so a pressed button comes to about 1.15 * 0.85 = 0.98 of
    // its resting colour, clearly darker than when hovered.
    if (c.was_active && c.hot) bg = c_tint(bg, 0.85);
    raster().rrect(x, y, w, h, 3, bg, 1);
    icon_draw(icon, x + w * 0.5, y + h * 0.5, size, colour);
    return c.clicked();
}

bool u_tab(const WidgetId& id, double x, double y, double w, double h, std::string_view label,
           bool on, double accent) {
    Click c = click_begin(id, x, y, w, h);
    // An accent of 0 means that the caller has no preference, and the "call" colour is used.
    double acc = accent > 0.5 ? accent : ds_col("call");
    Raster& r = raster();
    if (on) {
        r.rect(x, y, w, h, c_mix(theme::button, 0, 0.3), 1);
        ds_hatch(x + 1, y + 1, w - 2, h - 2, acc, 45, 5, 0.2);
        r.outline(x, y, w, h, acc, 0.9);
        ds_brackets(x, y, w, h, 5, acc);
    } else if (c.hot) {
        r.outline(x, y, w, h, ds_col("ink"), 0.7);
    }
    double tw = g_text_w(12, label);
    g_text(x + w * 0.5 - tw * 0.5, y + (h - 12) * 0.5 - 1, 12, on ? theme::text : theme::muted_text, label);
    return c.clicked();
}

// The state is passed in and only drawn; a click is reported and flipping the value is left to the
// caller.
bool u_toggle(const WidgetId& id, double x, double y, double w, double h, std::string_view label,
              bool on, double colour) {
    Click c = click_begin(id, x, y, w, h);
    Raster& r = raster();
    r.rect(x, y, w, h, c_mix(theme::button, 0, 0.3), 1);
    if (on) {
        ds_hatch(x + 1, y + 1, w - 2, h - 2, colour, 45, 3, 0.55);
        ds_hatch(x + 1, y + 1, w - 2, h - 2, colour, 135, 3, 0.55);
    } else if (c.hot) {
        ds_hatch(x + 1, y + 1, w - 2, h - 2, colour, 45, 4, 0.3);
    }
    r.outline(x, y, w, h, colour, on || c.hot ? 0.95 : 0.55);
    g_text(x + w * 0.5 - g_text_w(11, label) * 0.5, y + (h - 11) * 0.5 - 1, 11, theme::text, label);
    return c.clicked();
}

bool u_check(const WidgetId& id, double x, double y, std::string_view label, bool value) {
    double f = font();
    Raster& r = raster();
    // The clickable area spans the 14-unit box, a gap of 6 and the whole label, so a click on the
    // text counts too.
    double tw = r.font_width(f, 12, label) + 20;
    Click c = click_begin(id, x, y, tw, 16);
    double col = value ? ds_col("ctl") : ds_col("ink");
    r.outline(x, y + 1, 14, 14, col, value || c.hot ? 0.95 : 0.6);
    ds_brackets(x, y + 1, 14, 14, 4, col);
    if (value) {
        ds_hatch(x + 2, y + 3, 10, 10, col, 45, 3, 0.75);
        ds_hatch(x + 2, y + 3, 10, 10, col, 135, 3, 0.75);
    }
    r.text(f, x + 20, y + 1, 12, theme::text, label);
    return c.clicked();
}

namespace {
// The tiles of n characters of t (a character past its end is the empty text) and
// the rule after them.
void section(double x, double y, double w, std::string_view t, double n, double col) {
    size_t at = 0;
    for (double i = 0; i < n; i++) {
        // Steps by whole characters, since a multi-byte one cut in two would not be valid text for
        // a tile.
        size_t next = at + utf8_offset(t.substr(at), 1);
        ds_tile(x + 10 * i, y, 9, t.substr(at, next - at), col, false);
        at = next;
    }
    // Tiles stand 10 apart and the rule starts 8 after them: 6 characters in a width of 200 put it
    // at x + 68 with a length of 132. A title too long for w gives length 0, not a negative one.
    raster().hline(x + 10 * n + 8, y + 4, max(0, w - 10 * n - 8), ds_col("ink"), 0.6);
}
}  // namespace

void u_section(double x, double y, double w, std::string_view title, double col) {
    section(x, y, w, title, static_cast<double>(utf8_length(title)), col);
}

void u_section(double x, double y, double w, const Value& title, double col) {
    if (title.is_string()) return u_section(x, y, w, string_text(title), col);
    // The number of tiles comes from length() of the value, not from its displayed text, so the
    // two may differ; section draws empty tiles past the end of the text.
    section(x, y, w, display(title), length(title), col);
}

void u_kv(double x, double y, double w, std::string_view label, std::string_view value) {
    double f = font();
    Raster& r = raster();
    r.text(f, x, y, 11, theme::kv_label, label);
    // The value may take up to 60 percent of the row and is measured after fitting, so that it
    // ends exactly at x + w. The label is drawn at full length.
    std::string v = r.fit(f, 11, w * 0.6, value);
    double vw = r.font_width(f, 11, v);
    r.text(f, x + w - vw, y, 11, theme::kv_value, v);
}

}  // namespace rt
