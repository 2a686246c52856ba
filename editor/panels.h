#pragma once
// The side panels and the scene edits the editor's commands, menus and views call.
#include <string_view>

#include "runtime/value.h"

namespace editor {

void hierarchy_panel(double x, double y, double w, double h);
void assets_panel(double x, double y, double w, double h);
void inspector_panel(double x, double y, double w, double h);
void assets_mark_stale();

// Adds a node of the kind ("node.add:", "node.add_here:"): placed, named, selected,
// with the file picker for kinds that show a file. Gives its row.
double add_node(std::string_view kind, bool at_hit);
// Adds a top-level node with an undo checkpoint, placed and selected; no status, no src.
double add_node_quiet(std::string_view kind, std::string_view name, bool at_hit);
std::string_view kind_label(std::string_view kind);
// One world coordinate rounded to grid_step (unchanged when the step is 0 or less).
double snap_v(double v);

void delete_selected();
void dup_selected();
void copy_selected();
void paste_nodes();
void group_selected();
void focus_selected();
void zoom_all();

// Writes one node column; with auto key on, keys the animatable columns at the
// playhead. No checkpoint: the caller takes one when its interaction starts.
void set_prop(double row, std::string_view column, const runtime::Value& value);
void key_selected();
void delkey_selected();

void fps_add_node(std::string_view kind);
void inspector_text_submit(std::string_view value);
void asset_import(std::string_view path);

// Runs a context-menu row's command once the menu has closed.
void ctx_action(std::string_view cmd);

}  // namespace editor
