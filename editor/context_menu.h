#pragma once
// Context menus: one popup list of command rows for one kind of object, opened at a
// window point by the panel that was right-clicked. ctx_overlay runs it once a frame.
#include <string>
#include <string_view>

#include "editor/menu_model.h"

namespace editor {

// Opens (or replaces) the menu. Kinds: "node" (arg: the node id), "viewport",
// "canvas", "asset" (arg: the file path), "key" (arg: the keyframe index), "clip"
// (arg: the clip index), "track" (arg: the track name).
void ctx_open(std::string_view kind, std::string_view arg, double x, double y);
// The rows of a kind, built from ctx_arg and the current scene.
MenuRows ctx_items(std::string_view kind);
// Runs the open menu for one frame; the command chosen (already carried out), else "".
std::string ctx_overlay();

}  // namespace editor
