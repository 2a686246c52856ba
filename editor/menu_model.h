#pragma once
// The editor's menus as data: titles, the rows of every drop-down and submenu, and the
// row helpers. A row is "label|command|shortcut|icon"; "-" is a separator, a label
// ending in " >" opens the submenu named by its "sub:" command, and "none" is inert.
#include <string>
#include <string_view>
#include <vector>

namespace editor {

using MenuRows = std::vector<std::string>;

// "File", "Edit", "View", "Scene", "Play", "Build", "Help".
MenuRows menu_titles();
// Rows of menu 0 (File) to 5 (Build); any other index gives Help.
MenuRows menu_items(double index);
// "recent", "newscene", "add3d", "add2d", "addfps", "nodecolor"; others are empty.
MenuRows submenu_items(std::string_view name);
// Field i of a row (0 label, 1 command, 2 shortcut, 3 icon); "" past the last field.
std::string menu_field(std::string_view row, double i);
// 7 for the separator "-", else 22.
double menu_item_h(std::string_view row);
// The check state of a toggle command (its key's value), -1 for any other command.
double menu_check(std::string_view command);
// Accent colour of a menu, by index.
double menu_color(double index);

}  // namespace editor
