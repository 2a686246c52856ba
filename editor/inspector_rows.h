#pragma once
// The control patterns the inspector's kind blocks are made of. Each draws one control
// at the row top it is given and writes the node under one undo checkpoint per click
// or pick; none of them keys.
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace editor::insp {

// Paired fields split a block's width into halves, rounded down.
inline double half_of(double w) { return std::floor(w / 2); }

// A label of its own: size 11, six pixels below the row top.
void row_label(double x, double top, std::string_view label);
// Wrapped hint text; the caller advances by the block's fixed amount.
void hint(double x, double top, double w, double size, std::string_view text);
// Text field and Pick button on one row.
void file_row(std::string_view label, double x, double top, double w, double row, std::string_view column,
              std::string_view exts, std::string_view title);
// Ticked above 0.5; a click stores 1 - the value.
void column_check(std::string_view id, double x, double y, std::string_view label, double row,
                  std::string_view column);
// Ticked when the option reads "1" (absent reads `dflt`); a click stores `off` when
// ticked, else "1".
void option_check(std::string_view id, double x, double y, std::string_view label, double row,
                  std::string_view key, std::string_view dflt, std::string_view off);
// A labelled choice list whose box starts `inset` right of x; the index picked this
// frame, else -1.
double choice(std::string_view id, double x, double top, double w, std::string_view label,
              std::initializer_list<std::string_view> items, double current, double inset = 46);
// A choice list over a number column: the pick is stored in the column.
void column_choice(std::string_view id, double x, double top, double w, std::string_view label, double row,
                   std::string_view column, std::initializer_list<std::string_view> items);

// The blocks by kind family; each gives the row top below it.
double sound_block(double x, double y, double w, double row, std::string_view kind);
double midi_block(double x, double y, double w, double row);
double text_block(double x, double y, double w, double row, std::string_view kind);
double image_block(double x, double y, double w, double row);
double panel_block(double x, double y, double w, double row);
double bar_block(double x, double y, double w, double row);
double swarm_block(double x, double y, double w, double row);
double knot_block(double x, double y, double w, double row);
double plain_block(double x, double y, double w, std::string_view kind);

}  // namespace editor::insp
