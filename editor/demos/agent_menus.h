#pragma once
// The Vesk Agent demo's 2-D menus: the title over stage 1, the mission select, the
// difficulty choice and the two result screens, each saved in the open project.
#include <string_view>

namespace editor {

// A fresh menu scene with its music.
void ag_menu_begin(std::string_view name);
// A label named after the first 18 characters of its text; its row.
double ag_label(std::string_view text, double x, double y, double w, double size, double col, std::string_view anc);
// A button named after its whole text; its row.
double ag_button(std::string_view text, std::string_view action, double x, double y, double w, double col);
// The folder panels, its tab's title and "TOP SECRET"; the "Folder" panel's row.
double ag_folder(std::string_view title);
// Builds and saves the five scenes; what saving the last gave.
bool ag_menus();

}  // namespace editor
