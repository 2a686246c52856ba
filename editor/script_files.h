#pragma once
// A project's game scripts: "scripts/<name>.vesk" files, the template of a new one,
// and the script buffer that the script tab edits (ed_path, ed_lines, ed_cur,
// ed_dirty, ed_scroll).
#include <string>
#include <string_view>
#include <vector>

namespace editor {

std::string script_template(std::string_view name);
// The entry names of the scripts folder's script files (".vesk" in any letter case,
// folders skipped), in listing order; none without a project.
std::vector<std::string> script_entries();
// Their full paths.
std::vector<std::string> script_list();
// Loads the file into the buffer at line 0, unchanged and unfocused.
void script_open(std::string_view path);
// The prompt's typed name: makes the script from its template when it is new, opens
// it and attaches it to the selected node that has none.
void script_create(std::string_view typed);
void script_save();

}  // namespace editor
