#pragma once
// The asset index (as_path, as_rel, as_ext), asset kinds, and what the editor does
// with an asset file.
#include <set>
#include <string>
#include <string_view>

namespace editor {

// "scene", "model", "image", "audio", "midi", "script", "font", "text" or "".
std::string_view assets_kind(std::string_view ext);
bool assets_skip_dirs(std::string_view name);
std::string assets_root();
// One scan's walk: the folders entered (by identity) and how many were listed.
struct AssetsWalk {
    std::set<std::string> folders;
    int listings = 0;
};
void assets_walk(AssetsWalk& walk, std::string_view base, std::string_view folder, double depth);
void assets_scan();

// A node for the asset at the drop point, a script on the selection, or the scene opened.
// The views call it with at_drop true for a drop (keys::drop_path), after storing the
// ground point (hit_ok, hit_x, hit_y, hit_z) or the canvas point (drop_cx, drop_cy),
// and then clear drop_path themselves.
void asset_add_to_scene(std::string_view path, bool at_drop);
// A double-clicked asset: a scene opened, a script in the script editor, anything
// else added as by asset_add_to_scene without a drop point.
void asset_activate(std::string_view path);

}  // namespace editor
