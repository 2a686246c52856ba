/*
 * Builds a title scene and one scene per level id, each level being little more than a reference
 * to a mesh file. The id list drives everything: scene paths, the warp list and the mesh paths are
 * derived from it. The demo frame runs build_scenes through the kOvz record, after hub_mesh_ready
 * has found the hub's mesh, and the unconverted build goes through the same record without that
 * test.
 */
#include "editor/demos/ovz_project.h"

#include "editor/demos/demo_frame.h"
#include "editor/demos/demos.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "editor/undo.h"
#include "editor/selection.h"
#include "modes/orvane/rt_orva_tags.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

using rt::text;

namespace editor {

namespace {

constexpr std::string_view kHub = "level00";
constexpr std::string_view kHubMesh = "assets/levels/level00.vtm";

// The meshes come from outside: without the hub's the demo cannot play, so nothing is made.
bool hub_mesh_ready() {
    if (file_exists_at(rt::p_join(demo_ovz_dir(), kHubMesh))) return true;
    status("Orvane (classic): run tools/ovz_import.py in projects/OrvaneZH first (needs ../orvane-zh and its engine "
           "tools)");
    return false;
}

// A fresh black 3-D scene with nothing to undo and nothing selected.
void fresh_scene(std::string_view name, const std::string& ex) {
    rt::sc_new(text(name), text("3d"));
    rt::list_clear(keys::undo);
    rt::list_clear(keys::redo);
    sel_clear();
    rt::sc_set("bg", rt::num(0));
    rt::sc_set("ex", text(ex));
}

void build_scenes() {
    // Becomes "scenes/hub.vscene,scenes/level01.vscene,..." in the order of ovz_levels. It is
    // finished before the loop below because every level carries the full list, its own scene
    // included.
    std::string warps;
    for (const std::string& id : ovz_levels()) {
        if (!warps.empty()) warps += ",";
        warps += ovz_scene_of(id);
    }
    std::string root = proj_root();
    fresh_scene("Title", "mode=orva;screen=title;next=scenes/hub.vscene;blur=0.4");
    save_scene(rt::p_join(root, "scenes/title.vscene"));
    for (const std::string& id : ovz_levels()) {
        bool hub = id == kHub;
        fresh_scene(hub ? "Hub (level00)" : id,
                    "mode=orva;level=" + id + ";warps=" + warps + ";blur=0.55" + (hub ? ";hub=1" : ""));
        // The level's only node: an empty one whose "ex" names the mesh. The mesh file is not
        // opened here, so the scene can be saved before it exists.
        double row = rt::nd_add(text("empty"), text("Level " + id), 0);
        rt::nd_set(row, "tag", text(modes::tags::level));
        rt::nd_set(row, "ex", text("src=assets/levels/" + id + ".vtm"));
        save_scene(rt::p_join(root, ovz_scene_of(id)));
    }
}

// The name also fixes where hub_mesh_ready looks, through demo_ovz_dir. A mesh found there proves
// that the "projects" folder exists, so the open does not have to make it.
constexpr DemoProject kOvz = {
    .name = "OrvaneZH",
    .title = "霜钟谣 Orvane (classic)",
    .author = "Lin Qiaoyun",
    .install_audio = nullptr,
    .build_scenes = build_scenes,
    .first_scene = "scenes/hub.vscene",
    .built = "Built Orvane (classic): title, hub and 6 levels. F5 plays from the title.",
    .ready = hub_mesh_ready,
    .open_makes_projects = false,
};

}  // namespace

std::vector<std::string> ovz_levels() {
    return {"level00", "level01", "level02", "level03", "level04", "level05", "map00"};
}

std::string ovz_scene_of(std::string_view id) {
    return id == kHub ? "scenes/hub.vscene" : "scenes/" + std::string(id) + ".vscene";
}

std::string demo_ovz_dir() { return demo_dir(kOvz); }

bool demo_ovz_open() { return demo_open_project(kOvz); }
bool demo_ovz_build() { return demo_build_project(kOvz); }

// Clears the test on a copy, so the other two commands keep theirs.
bool demo_ovz_build_unconverted() {
    DemoProject unchecked = kOvz;
    unchecked.ready = nullptr;
    return demo_build_project(unchecked);
}

}  // namespace editor
