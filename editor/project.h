#pragma once
// The open project: its keys in the store ("proj_*", the list "proj_scenes"), the
// project file "veskdev.toml" in both directions, and the path forms stored in it.
// No project is open exactly when proj_root is "".
#include <string>
#include <string_view>

namespace editor {

std::string proj_root();
std::string proj_abs(std::string_view path);
std::string proj_rel(std::string_view path);
std::string proj_file();

void proj_close();
bool proj_load(std::string_view path);
// The text of the project file as the keys stand.
std::string proj_text();
bool proj_save();
// proj_save, with "Could not write <project file>" in the status line when it fails.
bool proj_save_or_say();
void proj_add_scene(std::string_view entry);
void proj_remove_scene(std::string_view entry);
bool project_open_path(std::string_view path);

}  // namespace editor
