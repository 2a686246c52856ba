#pragma once
// The floating list every menu is drawn with: placed inside the window, scrolled by the
// wheel (36 px a step), submenus opened on hover through menu_sub, menu_sub_x and
// menu_sub_y. It never closes a menu; its caller does.
#include <string>

#include "editor/menu_model.h"

namespace editor {

// Draws rows with the top-left corner asked for at (x, y); level 0 is a main list, 1 a
// submenu. Gives the command of the row pressed in this frame, else "".
std::string menu_popup(const MenuRows& rows, double x, double y, double accent, double level);

}  // namespace editor
