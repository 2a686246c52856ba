#pragma once
// The asset index (as_path, as_rel, as_ext), asset kinds, and what the editor does
// with an asset file.
#include <string>
#include <string_view>

namespace editor {

// "scene", "model", "image", "audio", "midi", "script", "font", "text" or "".
std::string_view assets_kind(std::string_view ext);
bool assets_skip_dirs(std::string_view name);
std::string assets_root();
void assets_walk(std::string_view base, std::string_view folder, double depth);
void assets_scan();

// A node for the asset at the drop point, a script on the selection, or the scene opened.
void asset_add_to_scene(std::string_view path, bool at_drop);

// Loads a script file into the script editor's lines (the script editor owns it later).
void script_open(std::string_view path);

}  // namespace editor
