#pragma once
// The dock tools (script editor, Build & Export, console log), build export and the
// script helpers the editor's dock, commands and prompt call.
#include <string>
#include <string_view>

namespace editor {

void script_panel(double x, double y, double w, double h);
void build_panel(double x, double y, double w, double h);
void log_panel(double x, double y, double w, double h);
void log(std::string_view text);

// Writes the open project's build files; true when every write succeeded.
bool gen_write_all();
void build_target(std::string_view target);
void build_run();
std::string script_template(std::string_view name);
void script_create(std::string_view value);

}  // namespace editor
