#pragma once
// The side panels and the scene edits the editor's commands call. Until the editing
// panels are built, the panels fill their rectangle and the edits report that they
// are not available.
#include <string_view>

namespace editor {

void hierarchy_panel(double x, double y, double w, double h);
void assets_panel(double x, double y, double w, double h);
void inspector_panel(double x, double y, double w, double h);
void assets_mark_stale();

double add_node(std::string_view kind, bool at_hit);
double add_node_quiet(std::string_view kind, std::string_view name, bool at_hit);
std::string_view kind_label(std::string_view kind);
void delete_selected();
void dup_selected();
void copy_selected();
void paste_nodes();
void group_selected();
void focus_selected();
void zoom_all();
void key_selected();
void delkey_selected();
void fps_add_node(std::string_view kind);
void inspector_text_submit(std::string_view value);
void asset_import(std::string_view path);

}  // namespace editor
