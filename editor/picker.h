#pragma once
// The built-in file picker: browse folders, then open a file, name a file to save or
// choose a folder. On acceptance the path (with "/") is in pick_path and the command
// given at opening runs; Cancel runs nothing and leaves pick_path alone.
#include <string>
#include <string_view>

namespace editor {

// mode "open", "save" or "folder"; exts a comma list without dots ("" for all files);
// action the command run on acceptance; start the first folder shown; name the
// proposed file name of a save picker.
void picker_open(std::string_view mode, std::string_view title, std::string_view exts, std::string_view action,
                 std::string_view start, std::string_view name);
// The name's extension is in pick_exts, or pick_exts is "".
bool pick_ext_ok(std::string_view name);
void pick_go(std::string_view dir);
// Closes the picker, stores pick_path and runs the command.
void pick_finish(std::string_view path);
// A file size as the list shows it: "512 B", "1 KB", "1.5 MB".
std::string pick_size_text(double bytes);
// The dialog body, run by the modal dispatcher after the window is drawn.
void picker_dialog();

}  // namespace editor
