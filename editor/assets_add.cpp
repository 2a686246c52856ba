// Adding an asset to the open scene: a node of its kind, a script on the selection,
// or the scene opened.
#include <string>

#include "editor/assets.h"
#include "editor/editor_keys.h"
#include "editor/script_files.h"
#include "editor/commands.h"
#include "editor/edit.h"
#include "editor/editor_state.h"
#include "editor/panels.h"
#include "editor/project.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

using rt::num;
using rt::text;

// The extension alone chooses the branch, through assets_kind. Each branch that can refuse does so
// before undo_push, so a refused asset leaves neither an undo step nor a changed node.
void asset_add_to_scene(std::string_view path, bool at_drop) {
    std::string stem = rt::p_stem(path), ext = rt::p_ext(path), rel = proj_rel(path);
    std::string_view kind = assets_kind(ext);
    if (kind == "model" || kind == "audio" || kind == "midi") {
        undo_push();
        double row = rt::nd_add(text(kind), text(stem), 0);
        place_3d(row, kind, at_drop);
        sel_set(rt::nd_id(row));
        rt::nd_set(row, "src", text(rel));
        status("Added " + stem);
    } else if (kind == "image") {
        if (rt::display(rt::sc_get("kind", text("3d"))) != "2d") {
            status("Images go into 2D scenes (menus / HUDs). Open or create one first.");
            return;
        }
        undo_push();
        double row = rt::nd_add(text("image"), text(stem), 0);
        sel_set(rt::nd_id(row));
        rt::nd_set(row, "src", text(rel));
        // On a double click px and py stay as nd_add left them, since drop_cx and drop_cy could
        // still hold the point of an earlier drop.
        if (at_drop) {
            rt::nd_set(row, "px", num(rt::get(keys::drop_cx)));
            rt::nd_set(row, "py", num(rt::get(keys::drop_cy)));
        }
        status("Added " + stem);
    } else if (kind == "script") {
        Value id = sel_main();
        // Both failures end as a negative row: an id of 0 or less never reaches nd_find, and a
        // miss in nd_find falls into the same test below.
        double row = rt::to_num(id) > 0 ? rt::nd_find(id) : -1;
        if (row < 0) {
            status("Select a node, then drop the script on it (or double-click to edit)");
            return;
        }
        undo_push();
        // Only the stem is kept, so scripts/door.vesk is attached as "door" and its folder is
        // dropped.
        rt::nd_set(row, "scr", text(stem));
        status("Attached script " + stem + " to " + rt::display(rt::nd_get(row, "name")));
    } else if (kind == "scene") {
        // guard_unsaved is handed just an action name, so the path has to be in ctx_arg before the
        // call.
        put_text(keys::ctx_arg, path);
        guard_unsaved("scene.open_path");
    } else {
        // Fonts, text files and extensions without a kind end here.
        status("Nothing to add for ." + ext);
    }
}

void asset_activate(std::string_view path) {
    // Scenes open as they do when dropped; only scripts differ from a drop.
    if (rt::p_ext(path) == "vesk") {
        script_open(path);
        rt::put(keys::dock_tab, 2.0);
        rt::put(keys::show_dock, 1.0);
    } else {
        asset_add_to_scene(path, false);
    }
}

}  // namespace editor
