// The project, scene, edit and node commands of the dispatcher.
#include <string>

#include "editor/commands.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/import/import.h"
#include "editor/inspector.h"
#include "editor/menus.h"
#include "editor/new_project.h"
#include "editor/panels.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"
#include "runtime/unicode.h"

using namespace runtime;

namespace editor {

namespace {

using rt::num;
using rt::text;


// Empty for a scene without a file; the scene commands below test for that before they use it.
std::string scene_path() { return rt::display(rt::sc_get("path", text(""))); }
std::string pick_path() { return get_text(keys::pick_path); }
std::string projects_folder() { return rt::p_join(get_text(keys::app_root, "."), "projects"); }
std::string scenes_folder() { return rt::p_join(proj_root(), "scenes"); }

// Reopens a dialog without touching its fields.
void reopen(std::string_view name) { modal_open(name); }

void scene_field_from_pick(std::string_view field) {
    // The path is stored relative to the project. The scene is marked changed without a
    // checkpoint, and the settings dialog is opened again to show the new value.
    rt::sc_set(field, text(proj_rel(pick_path())));
    mark_dirty();
    reopen("scene");
}

// A checkpoint, then the column of the main selected node flipped.
void toggle_column(std::string_view col) {
    double row = sel_index();
    if (row < 0) return;
    undo_push();
    // Swaps 0 and 1. The checkpoint above is taken only once a row is known, so a press with no
    // selection adds no undo step.
    rt::nd_set(row, col, num(1 - rt::to_num(rt::nd_get(row, col))));
}

void project_create() {
    std::string name = rt::display(rt::trim(rt::text(get_text(keys::np_name, "MyGame"))));
    // A name of blanks only is empty after the trim and also becomes "MyGame".
    if (name.empty()) name = "MyGame";
    std::string parent = get_text(keys::np_dir, projects_folder());
    std::string folder = rt::p_join(parent, name);
    // Creating over an existing project would overwrite its scenes and project file.
    if (file_exists_at(rt::p_join(folder, "veskdev.toml"))) {
        status("Could not create " + folder);
        return;
    }
    proj_create(parent, name, rt::get(keys::np_tpl), rt::get(keys::np_w), rt::get(keys::np_h));
}

void project_save() {
    if (proj_root().empty()) {
        status("No project open");
        return;
    }
    // The status is set only on success, so it does not cover what a failed save may have
    // reported.
    if (proj_save_or_say()) status("Project saved");
}

void node_color(std::string_view arg) {
    double n = rt::to_number(text(arg));
    // The argument is a swatch number, not a colour. It is resolved once, and every selected node
    // gets the same colour within one undo step.
    double colour = node_swatch(n);
    if (sel_count() < 0.5) return;
    undo_push();
    Value ids = sel_ids();
    for (const Value& id : list_items(ids)) rt::nd_sid(id, "col", num(colour));
}

void node_unparent() {
    if (sel_count() < 0.5) return;
    undo_push();
    Value ids = sel_ids();
    for (const Value& id : list_items(ids)) {
        double row = rt::nd_find(id);
        if (row < 0) continue;
        // The world position has to be read while the parent is still set. Under an unrotated,
        // unscaled parent at px 10, a node with px 5 stands at 15; px becomes 15 once `par` is 0,
        // so the node stays where it was.
        rt::Vec3 p = rt::nd_world_pos(row);
        rt::nd_set(row, "par", num(0));
        rt::nd_set(row, "px", num(p.x));
        rt::nd_set(row, "py", num(p.y));
        rt::nd_set(row, "pz", num(p.z));
    }
}

// Commands are chained by name only. "scene.open" asks guard_unsaved to run "scene.open_go", which
// opens a picker that is given "scene.open_file", and that one reads the picked path. A renamed
// entry has to be changed in each string that mentions it, or the chain ends in "Unknown action".
constexpr PlainCommand kPlain[] = {
    // project.*
    {"project.new",
     [] {
         rt::put(keys::np_first, 0.0);
         // Each new dialog starts from the default folder. "project.new_dir" opens the same dialog
         // without this reset, so the picked folder stays.
         put_text(keys::np_dir, projects_folder());
         modal_open("newproject");
     }},
    {"project.new_dir",
     [] {
         put_text(keys::np_dir, pick_path());
         reopen("newproject");
     }},
    {"project.create", project_create},
    {"project.open", [] { guard_unsaved("project.open_pick"); }},
    {"project.open_pick",
     [] {
         picker_open("open", "Open a VeskDev project (veskdev.toml)", "toml", "project.open_go", projects_folder(), "");
     }},
    {"project.open_go", [] { project_open_path(pick_path()); }},
    {"project.save", project_save},
    {"project.reveal",
     [] {
         if (!proj_root().empty()) rt::plat_reveal(proj_root());
     }},
    {"project.import_game",
     [] {
         picker_open("folder", "Folder of the Vesk game to import (e.g. orvane-vesk)", "", "project.import_go",
                     rt::p_dir(get_text(keys::app_root, ".")), "");
     }},
    {"project.import_go", [] { import_game(pick_path()); }},
    {"project.set_icon",
     [] {
         put_text(keys::proj_icon, proj_rel(pick_path()));
         // Only marks the project as changed; unlike "scene.set_start", nothing is written to disk
         // here.
         rt::put(keys::proj_dirty, 1.0);
     }},
    // scene.*
    {"scene.open", [] { guard_unsaved("scene.open_go"); }},
    {"scene.open_go", [] { picker_open("open", "Open scene", "vscene,vcut", "scene.open_file", scenes_folder(), ""); }},
    {"scene.open_file", [] { open_scene(pick_path()); }},
    {"scene.open_path", [] { open_scene(get_text(keys::ctx_arg)); }},
    {"scene.save",
     [] {
         std::string p = scene_path();
         // A scene without a file goes to the save dialog instead.
         if (p.empty()) do_action("scene.save_as");
         else save_scene(p);
     }},
    {"scene.save_as",
     [] {
         std::string name = rt::display(rt::sc_get("name", text("scene")));
         std::string file;
         // "Boss Room 2" is offered as "boss_room_2.vscene". Replacing byte by byte leaves UTF-8
         // names whole, since a space byte never occurs inside a longer character.
         for (char c : name) file += c == ' ' ? '_' : c;
         file = uni_to_lower(file) + ".vscene";
         picker_open("save", "Save scene as", "vscene", "scene.save_file", scenes_folder(), file);
     }},
    {"scene.save_file", [] { save_scene(pick_path()); }},
    {"scene.reload", [] { guard_unsaved("scene.reload_go"); }},
    {"scene.reload_go",
     [] {
         std::string p = scene_path();
         // A scene that has no file has nothing to reload, so the command does nothing.
         if (!p.empty()) open_scene(p);
     }},
    {"scene.settings", [] { modal_open("scene"); }},
    {"scene.set_hud", [] { scene_field_from_pick("hud"); }},
    {"scene.set_next", [] { scene_field_from_pick("next"); }},
    {"scene.set_music", [] { scene_field_from_pick("music"); }},
    {"scene.set_start",
     [] {
         std::string p = scene_path();
         // The project file can only name a scene by its path, so the scene must have been saved
         // once.
         if (p.empty()) {
             status("Save the scene first");
             return;
         }
         put_text(keys::proj_start, proj_rel(p));
         if (proj_save_or_say()) status("Start scene: " + get_text(keys::proj_start));
     }},
    {"scene.add_to_project",
     [] {
         std::string p = scene_path();
         if (!p.empty()) proj_add_scene(proj_rel(p));
     }},
    {"scene.to_cutscene",
     [] {
         // The checkpoint precedes the change of kind. The two writes after it bring the dock into
         // view on tab 1.
         undo_push();
         rt::sc_set("kind", text("cutscene"));
         rt::put(keys::dock_tab, 1.0);
         rt::put(keys::show_dock, 1.0);
     }},
    // edit.*
    {"edit.undo", [] { undo_do(); }},
    {"edit.redo", [] { redo_do(); }},
    {"edit.delete", delete_selected},
    {"edit.dup", dup_selected},
    {"edit.copy", copy_selected},
    {"edit.cut",
     [] {
         // The copy must come first, because it reads the rows that the deletion removes.
         copy_selected();
         delete_selected();
     }},
    {"edit.paste", paste_nodes},
    {"edit.select_all",
     [] {
         sel_clear();
         double n = rt::nd_count();
         for (double r = 0; r < n; r++) sel_add(rt::nd_id(r));
     }},
    {"edit.deselect", sel_clear},
    {"edit.snap", [] { toggle(keys::snap_on, 1); }},
    // node.*
    {"node.palette", [] { modal_open("addnode"); }},
    {"node.rename",
     [] {
         double row = sel_index();
         // The current name is handed over as the starting text; the entered one comes back
         // through "node_rename".
         if (row >= 0) modal_text("Rename node", "node_rename", rt::display(rt::nd_get(row, "name")));
     }},
    {"node.togglevis", [] { toggle_column("vis"); }},
    {"node.togglelock", [] { toggle_column("lock"); }},
    {"node.group", group_selected},
    {"node.unparent", node_unparent},
    {"node.up",
     [] {
         double row = sel_index();
         // Covers both no selection (negative) and the first row, before a checkpoint is taken.
         if (row <= 0) return;
         undo_push();
         rt::nd_reorder(row, row - 1);
     }},
    {"node.down",
     [] {
         double row = sel_index();
         if (row < 0 || row >= rt::nd_count() - 1) return;
         undo_push();
         // The target is counted with the row still in its old place: to move row 3 below row 4 it
         // is 5, the gap after row 4. Moving up needs no such extra step, so it passes row - 1.
         rt::nd_reorder(row, row + 2);
     }},
};

// The guarded entries put their argument back into the follow-up command: "project.recent:3"
// becomes "project.recent_go:3", which can be stored while the question is open. The colon ends
// each prefix, so "node.add:" does not catch "node.add_here:".
constexpr PrefixCommand kPrefixes[] = {
    {"project.recent:", 10, [](std::string_view arg) { guard_unsaved("project.recent_go:" + std::string(arg)); }},
    {"project.recent_go:", 10,
     [](std::string_view arg) {
         double i = rt::to_number(text(arg));
         // An index at or past the end of the recent list is ignored.
         if (i < rt::list_len(keys::recent)) project_open_path(rt::display(rt::list_get(keys::recent, i)));
     }},
    {"scene.new:", 20, [](std::string_view kind) { guard_unsaved("scene.new_go:" + std::string(kind)); }},
    {"scene.new_go:", 20, [](std::string_view kind) { new_scene(kind); }},
    {"node.add:", 20, [](std::string_view kind) { add_node(kind, false); }},
    {"node.add_here:", 20, [](std::string_view kind) { add_node(kind, true); }},
    {"node.color:", 4, node_color},
};

}  // namespace

// The span points at a table that lives as long as the program, so callers may keep it.
std::span<const PlainCommand> file_edit_commands() { return kPlain; }
std::span<const PrefixCommand> file_edit_prefixes() { return kPrefixes; }

}  // namespace editor
