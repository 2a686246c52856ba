#pragma once
// The inspector's property rows: a number field with its key button, a text field and
// a Pick button, each bound to one column of one node row of the edited scene.
#include <string_view>

namespace editor {

// Radians shown as degrees by number fields of mode "deg" (the factor is part of what
// users see: 90 degrees must show for a quarter turn stored as 1.5708).
inline constexpr double kDegPerRad = 57.29578;

// A number row: label, a drag field and a key button at its right end. mode "deg" shows
// and edits radians in degrees, "int" whole numbers, anything else two decimals. A press
// on the field takes one undo checkpoint; the writes go through set_prop (auto key).
void prop_num(std::string_view label, double x, double y, double w, double row, std::string_view column,
              double lo, double hi, double step, std::string_view mode);
// A text row: one undo checkpoint per focus of the field, however much is typed. A second
// row on a column the panel already shows passes its own id prefix: two fields under one
// id would each see the other's press as a press elsewhere and drop the focus.
void prop_text(std::string_view label, double x, double y, double w, double row, std::string_view column,
               std::string_view prefix = "pt_");
// A "Pick" button that opens the file picker; "node.set_src" then fills the column.
void prop_pick(double x, double y, double w, double row, std::string_view column, std::string_view exts,
               std::string_view title);

}  // namespace editor
