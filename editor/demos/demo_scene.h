#pragma once
// What every scene builder of the breakout and picture-book demos does around its
// nodes: start the scene with nothing to undo, set the editor view that the save copies
// into the scene camera, and save under the open project's root.
#include <string_view>

namespace editor {

// sc_new, then empty undo, redo and the selection.
void demo_scene_begin(std::string_view name, std::string_view kind);
// The editor view keys ed_tx ... ed_dist.
void demo_view(double tx, double ty, double tz, double yaw, double pitch, double dist);
// save_scene of rel joined to proj_root ("" without a project: rel itself).
bool demo_save(std::string_view rel);

}  // namespace editor
