#pragma once
// The three playable stages of the Vesk Agent demo, "Reservoir", "Facility" and
// "Bunker", built node by node and saved as "scenes/stage1.vscene" to
// "scenes/stage3.vscene" in the open project.
#include <string_view>

namespace editor {

// A fresh stage scene: its fields and shooter options, the floor, the spawn and the
// player's actor, and the editor camera on the start point.
void ag_stage_begin(std::string_view name, double stage, std::string_view obj, double bg, std::string_view fog,
                    double floor_col, double hw, double hd, double x, double z, double yaw);
// Each gives what saving its file gave.
bool ag_stage1();
bool ag_stage2();
bool ag_stage3();

}  // namespace editor
