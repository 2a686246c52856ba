#include "editor/panels.h"

#include "editor/editor_keys.h"
#include "editor/stubs.h"
#include "rt/store.h"

namespace editor {

void hierarchy_panel(double x, double y, double w, double h) { fill_panel(x, y, w, h); }
void assets_panel(double x, double y, double w, double h) { fill_panel(x, y, w, h); }
void inspector_panel(double x, double y, double w, double h) { fill_panel(x, y, w, h); }
void assets_mark_stale() { rt::put(keys::as_stale, 1.0); }

double add_node(std::string_view, bool) {
    not_available("Adding nodes");
    return -1;
}
double add_node_quiet(std::string_view, std::string_view, bool) {
    not_available("Adding nodes");
    return -1;
}
std::string_view kind_label(std::string_view kind) { return kind; }
void delete_selected() { not_available("Delete"); }
void dup_selected() { not_available("Duplicate"); }
void copy_selected() { not_available("Copy"); }
void paste_nodes() { not_available("Paste"); }
void group_selected() { not_available("Group"); }
void focus_selected() { not_available("Focus"); }
void zoom_all() { not_available("Zoom all"); }
void key_selected() { not_available("Keyframes"); }
void delkey_selected() { not_available("Keyframes"); }
void fps_add_node(std::string_view) { not_available("Shooter objects"); }
void inspector_text_submit(std::string_view) { not_available("Inspector"); }
void asset_import(std::string_view) { not_available("Asset import"); }

}  // namespace editor
