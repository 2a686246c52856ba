#pragma once
// The New Project templates' scene builders: each fills the scene of the current
// namespace and leaves saving to project creation.
#include <string_view>

namespace editor {

// The labels of the New Project dialog's template list, by "np_tpl".
inline constexpr std::string_view kTemplateLabels[5] = {
    "Empty 3D scene", "3D level + 2D HUD", "2D menu + 3D background", "Cutscene demo", "Rhythm / MIDI demo",
};

void proj_tpl_level();
void proj_tpl_hud();
void proj_tpl_cutscene();
void proj_tpl_rhythm();

}  // namespace editor
