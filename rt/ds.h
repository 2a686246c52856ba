#pragma once
// The design-system module: category colours, the narrowing raster clip, hatching,
// corner brackets, letter tiles, word chips and cards.
#include <string_view>

#include "rt/widget_id.h"
#include "rt/value.h"

namespace rt {

// Colour of a category ("asm", "lit", "bind", "ctl", "call", "func", "mod"; anything
// else, such as "ink", the default), lightened 22% toward white.
double ds_col(std::string_view kind);
double ds_col(const Value& kind);  // a non-text kind takes the default

// Narrows only the raster clip to the rectangle within the logical clip; hover tests
// keep the logical one. ds_clip_end puts the raster clip back.
void ds_clip_to(double x, double y, double w, double h);
void ds_clip_end();

// Parallel strokes at `ang` degrees, `gap` pixels apart, clipped to the rectangle.
// Leaves the raster clip as the logical clip (or none). Gives 0.
double ds_hatch(double x, double y, double w, double h, double col, double ang, double gap,
                double alpha);
double ds_crosshatch(double x, double y, double w, double h, double col, double gap, double alpha);
// Four L-shaped corner marks on the rectangle's own edge pixels, arms `len` long.
void ds_brackets(double x, double y, double w, double h, double len, double col);
// One square letter tile of side s; `dark` draws the letter black.
void ds_tile(double x, double y, double s, std::string_view text, double col, bool dark);
// A row of tiles, one per character; gives its width n × (s + 1).
double ds_word(double x, double y, double s, std::string_view text, double col, bool hatched);
double ds_word(double x, double y, double s, const Value& text, double col, bool hatched);
double ds_word_w(double s, std::string_view text);
double ds_word_w(double s, const Value& text);
// A framed card with corner marks and an optional chip title; the title's width, or
// none when the title is the empty text.
Value ds_card(double x, double y, double w, double h, double col, const Value& title);

// A row of option chips (a list of texts), `chosen` marked; the index pressed this
// frame, else -1. Hovering a chip asks for the tooltip "prefix: option".
double ds_selector(const WidgetId& id, double x, double y, double size, const Value& options,
                   double chosen, double active_col, std::string_view tip_prefix);
double ds_selector_w(double size, const Value& options);
// A square on/off box with a word label: 1 when pressed while off, 0 while on, else -1.
double ds_switch(const WidgetId& id, double x, double y, double size, std::string_view label,
                 bool on, double on_col, std::string_view tip);
double ds_switch(const WidgetId& id, double x, double y, double size, std::string_view label,
                 const Value& on, double on_col, std::string_view tip);
// A value knob (0 to 1) dragged vertically (150 pixels the range, 600 with Shift) or
// wheeled; the new value, or the no-value mark.
double ds_knob(const WidgetId& id, double cx, double cy, double radius, std::string_view label,
               double value, double col, std::string_view drag_label, std::string_view tip);

}  // namespace rt
