#pragma once
// The toolkit core: frame input, hover and clipping, value and colour helpers, text
// and shape drawing, and the widgets. Every widget is a function called once per
// frame that draws itself and answers what the user did to it in that frame; what
// outlives the call is in the state store (rt/core_keys.h).
#include <string>
#include <string_view>

#include "rt/widget_id.h"
#include "rt/value.h"

namespace rt {

// ---- Frame input -----------------------------------------------------------------
void u_begin();
void u_end();
double u_mx();
double u_my();
double u_dx();
double u_dy();
bool u_down();
bool u_rdown();
bool u_mdown();
bool u_pressed();
bool u_released();
bool u_rpressed();
bool u_mpressed();
bool u_double();
bool u_shift();
bool u_ctrl();
bool u_alt();
double u_scroll();
double u_dt();
double u_now();
// What drawing that reads the clock asks for, so that a loop with nothing to do can rest:
// the picture changes by itself at time t (u_animate: in the next frame). The earliest
// asked this frame is u_wake_time(), kNever when nothing was.
inline constexpr double kNever = 1e300;
void u_wake_at(double t);
void u_animate();
double u_wake_time();
// Whether a caret blinking once a second shows now (the first half of every second);
// asks to wake when it flips.
bool u_caret_on();

// ---- Hover, clip, active widget, tooltip ----------------------------------------
bool u_hot(double x, double y, double w, double h);
bool u_in(double x, double y, double w, double h);
void u_clip(double x, double y, double w, double h);
void u_unclip();
Value u_active();
void u_set_active(const WidgetId& id);
void u_tip(const Value& text);

// ---- Values, number texts, colours -----------------------------------------------
Value sel(const Value& c, const Value& a, const Value& b);
double clampf(double v, double lo, double hi);
double lerpf(double a, double b, double t);
Value fmt1(double v);
Value fmt2(double v);
Value fmt3(double v);
Value pad2(double v);
double bool_num(const Value& v);
Value fmt_time(double t);
double c_r(double c);
double c_g(double c);
double c_b(double c);
double c_rgb(double r, double g, double b);
double c_mix(double a, double b, double t);
double c_tint(double c, double k);
double c_parse(const Value& s);
Value c_str(double c);

// ---- Text and shapes ---------------------------------------------------------------
void g_text(double x, double y, double size, double colour, std::string_view text);
double g_text_w(double size, std::string_view text);
void g_text_c(double cx, double y, double size, double colour, std::string_view text);
void g_text_r(double rx, double y, double size, double colour, std::string_view text);
void g_text_fit(double x, double y, double w, double size, double colour, std::string_view text);
Value g_fit(double size, double w, std::string_view text);
double g_text_wrap(double x, double y, double w, double size, double colour, std::string_view text);
void g_text_outline(double x, double y, double size, double colour, std::string_view text);
void g_rect(double x, double y, double w, double h, double colour);
void g_rect_a(double x, double y, double w, double h, double colour, double alpha);
void g_frame(double x, double y, double w, double h, double colour);
void g_frame_a(double x, double y, double w, double h, double colour, double alpha);
void g_rrect(double x, double y, double w, double h, double radius, double colour);
void g_rrect_a(double x, double y, double w, double h, double radius, double colour, double alpha);
void g_rframe(double x, double y, double w, double h, double radius, double colour);
void g_line(double x1, double y1, double x2, double y2, double colour);
void g_line_a(double x1, double y1, double x2, double y2, double colour, double alpha);
void g_disc(double cx, double cy, double r, double colour);
void g_disc_a(double cx, double cy, double r, double colour, double alpha);
void g_ring(double cx, double cy, double r, double colour);
void g_hsep(double x, double y, double w);
void g_vsep(double x, double y, double h);
void u_hsep(double x, double y, double w);
void u_vsep(double x, double y, double h);
void g_tri(double x0, double y0, double x1, double y1, double x2, double y2, double colour);
void g_tri_a(double x0, double y0, double x1, double y1, double x2, double y2, double colour,
             double alpha);
void g_diamond(double cx, double cy, double r, double colour);

// ---- Widgets ------------------------------------------------------------------------
bool u_button(const WidgetId& id, double x, double y, double w, double h, std::string_view label,
              double accent);
bool u_icon_button(const WidgetId& id, double x, double y, double w, double h,
                   std::string_view icon, double size, double colour, bool on);
bool u_tab(const WidgetId& id, double x, double y, double w, double h, std::string_view label,
           bool on, double accent);
bool u_toggle(const WidgetId& id, double x, double y, double w, double h, std::string_view label,
              bool on, double colour);
bool u_check(const WidgetId& id, double x, double y, std::string_view label, bool value);
void u_section(double x, double y, double w, const Value& title, double col);
void u_section(double x, double y, double w, std::string_view title, double col);
void u_kv(double x, double y, double w, std::string_view label, std::string_view value);

// ---- Value widgets ------------------------------------------------------------------
// Sliders, drag-value fields and knobs give this mark in a frame without a new value;
// anything above -900 is a value (u_has).
inline constexpr double kNoValue = -999;
bool u_has(double v);
bool u_has(const Value& v);

// A horizontal slider for v in lo..hi: a press jumps to the pointer, Shift drags eight
// times finer from the press, the wheel moves 2% of the range per unit.
double u_hslider(const WidgetId& id, double x, double y, double w, double h, double v, double lo,
                 double hi, double accent);
// A number box: dragged (`step` per pixel, a tenth with Shift), wheeled (four steps a
// unit) or, after a double click, typed and committed with Enter or a press elsewhere.
double u_dragval(const WidgetId& id, double x, double y, double w, double h, double v, double lo,
                 double hi, double step, std::string_view text);
double u_dragval(const WidgetId& id, double x, double y, double w, double h, double v, double lo,
                 double hi, double step, const Value& text);  // e.g. fmt2(v)
// A one-line text entry. Focused (pressed, or `focus` set to its id by other code) it
// edits the toolkit's edit buffer, seeded with `text`, and gives the buffer; otherwise
// it gives `text` unchanged.
Value u_textfield(const WidgetId& id, double x, double y, double w, double h, const Value& text);
std::string u_textfield(const WidgetId& id, double x, double y, double w, double h,
                        std::string_view text);

// ---- Scroll areas -------------------------------------------------------------------
// The new offset of a rectangle showing content_h pixels of content: wheel over it,
// drag its bar at the right edge. Content that fits gives 0 and draws no bar.
double u_scroll_y(const WidgetId& id, double x, double y, double w, double h, double content_h,
                  double scroll);
// A 10-pixel horizontal bar of length w for `view` of `content` pixels; no wheel.
double u_scroll_x(const WidgetId& id, double x, double y, double w, double view, double content,
                  double scroll);

// ---- Combo box ----------------------------------------------------------------------
// The closed box; a press opens the one list. Gives the index chosen for this id one
// frame after the choice, else -1. `items` is a list of texts.
double u_combo(const WidgetId& id, double x, double y, double w, double h, const Value& items,
               double cur);
// The open list, if any: drawn once per frame after everything else that takes input.
void combo_overlay();

}  // namespace rt
