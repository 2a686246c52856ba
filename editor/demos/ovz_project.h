#pragma once
// The Orvane level demo "OrvaneZH": a title and seven level scenes for the Orvane mode,
// each level naming a mesh that an outside import tool converts into the project.
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// The level ids, the hub "level00" first.
std::vector<std::string> ovz_levels();
// "scenes/hub.vscene" for the hub, else "scenes/<id>.vscene".
std::string ovz_scene_of(std::string_view id);
std::string demo_ovz_dir();

}  // namespace editor
