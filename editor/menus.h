#pragma once
// The menu bar, drop-down and context menus and the modal dialogs, as the editor's
// frame and commands drive them. One modal dialog is open at a time ("modal").
#include <string>
#include <string_view>

#include "editor/context_menu.h"
#include "editor/picker.h"

namespace editor {

// "VeskDev", then "  -  " and the project, then "  /  ", the scene name and " *" when
// the scene has unsaved changes.
std::string window_title();
void menu_bar();
// The command chosen in the open drop-down this frame, else "".
std::string menu_overlay();
void modal_overlay();

void modal_open(std::string_view name);
void modal_close();
void modal_text(std::string_view title, std::string_view kind, std::string_view initial);

}  // namespace editor
