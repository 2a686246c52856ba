#pragma once
// The dock's tool tabs: the script editor, Build & Export and the console log.
#include <string_view>

namespace editor {

void script_panel(double x, double y, double w, double h);
// The colour of one line of code in the script editor, by what the line starts with.
double script_line_col(std::string_view line);
void build_panel(double x, double y, double w, double h);
void log_panel(double x, double y, double w, double h);
// Appends a stamped line to the console log (400 lines at most).
void log(std::string_view text);

}  // namespace editor
