#pragma once
// The Orvane import's scene builders: each replaces the open scene, builds one scene of
// the new project and saves it under its scenes folder.
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// The cutscene of one story scene; the number of dialogue lines placed.
double ov_build_cutscene(std::string_view folder, std::string_view id, std::string_view next,
                         const std::vector<std::string>& stems);
void ov_build_title_bg(std::string_view folder);
void ov_build_menu_bg(std::string_view folder);
// The walkable hub cathedral, saved as scenes/hub.vscene.
void ov_build_hub(std::string_view folder);
// One text button; its row.
double ov_row(std::string_view label, std::string_view action, double i, double y, double size,
              std::string_view font);
void ov_menu_scene(std::string_view title, std::string_view file, std::string_view backdrop,
                   const std::vector<std::string>& rows, std::string_view hint);
void ov_build_menus(std::string_view folder, const std::vector<std::string>& order);

}  // namespace editor
