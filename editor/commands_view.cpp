// The view, timeline, play, build, demo, shooter-stage, callback, application and help
// commands of the dispatcher, then the unsaved-changes continuations.
#include <string>

#include "editor/camera.h"
#include "editor/commands.h"
#include "editor/build_export.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/demos/demos.h"
#include "editor/menus.h"
#include "editor/panels.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "editor/selection.h"
#include "editor/settings.h"
#include "editor/stubs.h"
#include "editor/undo.h"
#include "editor/views.h"
#include "rt/plat_os.h"
#include "rt/rt_game.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

using rt::num;
using rt::text;

// Two constexpr tables hold the commands, kPlain by whole name and kPrefixes by leading text, and
// the accessors at the end hand them out as spans. Short commands are lambdas that mostly write
// keys into the store for the panels to read, while longer ones are functions above the tables.
// Work that would replace the scene is split in two: the first command passes a "_go" name to
// guard_unsaved, and the "_go" row does the work. Dialogs and pickers hand over in the same way,
// leaving their answer in keys such as pick_path, confirm_target and unsaved_then.
double scene_len() { return rt::to_num(rt::sc_get("len", num(10))); }
// One frame in seconds, used by tl.prev and tl.next: the fallback of 30 fps gives a step of about
// 0.033 s.
double frame_step() { return 1 / rt::to_num(rt::sc_get("fps", num(30))); }

// Angles are in radians: view.side passes 1.5707963, a quarter turn, and the pitch of 1.5 for
// view.top stops just short of that.
void set_view(double yaw, double pitch) {
    rt::put(keys::ed_yaw, yaw);
    rt::put(keys::ed_pitch, pitch);
}

void build_gen() {
    std::string root = proj_root();
    if (root.empty()) {
        status("Open a project first");
        return;
    }
    // An empty result means that everything was written; otherwise it names what failed, and that
    // goes into the status line.
    std::string failed = gen_write_all();
    if (failed.empty()) status("Generated main.vesk, Vesk.toml and build scripts in " + root);
    else status("Could not write " + failed);
}

// Can be run again on a finished stage: an objective already set and a player already present are
// kept, and only the mode is written anew.
void make_stage() {
    // Taken before the first write, so the snapshot holds the scene without the new mode,
    // objective and player.
    undo_push();
    rt::sc_ex_set("mode", text("fps"));
    if (rt::display(rt::sc_ex("obj", text(""))).empty()) rt::sc_ex_set("obj", text("exit"));
    // A negative result means the scene has no player yet, so one is built from an actor node
    // tagged "player".
    if (rt::game_player() < 0) {
        double row = add_node_quiet("actor", "Agent", false);
        if (row < 0) return;  // the add reported why
        rt::nd_set(row, "tag", text("player"));
        rt::nd_set(row, "sx", num(0.32));
        rt::nd_set(row, "sz", num(0.32));
        rt::nd_set(row, "d", num(6.2));
    }
    status("FPS stage: mode=fps, objectives in Scene Settings > ex (obj=...), F6 plays it");
}

// Applies a picked file to the node that asked for it. The node is remembered by id and looked up
// again here, because rows can shift or vanish while the picker is open; if it is gone, nothing
// changes and no undo step is made.
void node_set_src() {
    double row = rt::nd_find(rt::get_value(keys::pending_src, num(0)));
    if (row < 0) return;
    undo_push();
    std::string pick = get_text(keys::pick_path);
    rt::nd_set(row, get_text(keys::pending_col, "src"), text(proj_rel(pick)));
    std::string name = rt::display(rt::nd_get(row, "name"));
    std::string label(kind_label(rt::display(rt::nd_get(row, "kind"))));
    // Renames the node after the file only while it still has its default name. With the label
    // "Model", both "Model" and "Model 2" become "crate" for crate.glb, but "Modeler" stays, since
    // the label must be the whole name or be followed by a space.
    if (name == label || name.starts_with(label + " ")) rt::nd_set(row, "name", text(rt::p_stem(pick)));
    // Back to the default column, so a later pick that names no column writes to "src" and not to
    // this one.
    put_text(keys::pending_col, "src");
}

// Stores the picked path in the clip field named by clip_field, or "b" when none is set. The clip
// dialog is opened again even if the selected index is out of range and nothing was stored.
void clip_set_file() {
    double i = rt::get(keys::clip_sel);
    if (i >= 0 && i < rt::clip_count()) {
        undo_push();
        rt::clip_set(i, get_text(keys::clip_field, "b"), text(proj_rel(get_text(keys::pick_path))));
    }
    modal_open("clip");
}

// Second half of the asset.delete menu row, which put the path in confirm_target before asking.
void asset_delete() {
    std::string target = get_text(keys::confirm_target);
    bool deleted = rt::truth(rt::plat_delete(target));
    // Marked whatever the outcome, before the status line tells success from failure.
    assets_mark_stale();
    status((deleted ? "Deleted " : "Could not delete ") + rt::p_base(target));
}

// The scene stays dirty until the continuation really replaces it: a cancelled
// picker or a failed open keeps the edits and the question on Quit.
void unsaved_discard() { do_action(get_text(keys::unsaved_then)); }

// A scene without a path goes to Save As and returns at once, so unsaved_then is not run from here
// in that case.
void unsaved_save() {
    std::string path = rt::display(rt::sc_get("path", text("")));
    if (path.empty()) {
        do_action("scene.save_as");
        return;
    }
    save_scene(path);
    do_action(get_text(keys::unsaved_then));
}

// Some neighbouring rows differ on purpose: view.wire sets view_solid to 0 however often it is
// run, while view.solid flips it. Stepping is clamped to the scene, so tl.prev at 0.01 s lands on
// 0 and tl.next stops at scene_len().
constexpr PlainCommand kPlain[] = {
    {"view.hier", [] { toggle(keys::show_hier, 1); }},
    {"view.assets", [] { toggle(keys::show_assets, 1); }},
    {"view.inspector", [] { toggle(keys::show_insp, 1); }},
    {"view.dock", [] { toggle(keys::show_dock, 1); }},
    {"view.wire", [] { rt::put(keys::view_solid, 0.0); }},
    {"view.solid", [] { toggle(keys::view_solid, 1); }},
    {"view.grid", [] { toggle(keys::view_grid, 1); }},
    {"view.gizmos", [] { toggle(keys::view_gizmos, 1); }},
    {"view.cam_preview", [] { toggle(keys::view_campre, 0); }},
    {"view.reset_cam", view_reset_camera},
    {"view.top", [] { set_view(0, 1.5); }},
    {"view.front", [] { set_view(0, 0); }},
    {"view.side", [] { set_view(1.5707963, 0); }},
    {"view.focus", focus_selected},
    {"view.zoom_all", zoom_all},
    {"tl.play", [] { toggle(keys::tl_playing, 0); }},
    {"tl.stop",
     [] {
         // Stop is pause plus rewind; tl.home only rewinds and leaves the playing flag alone.
         rt::put(keys::tl_playing, 0.0);
         rt::put(keys::tl_t, 0.0);
     }},
    {"tl.home", [] { rt::put(keys::tl_t, 0.0); }},
    {"tl.end", [] { rt::put(keys::tl_t, scene_len()); }},
    {"tl.loop", [] { toggle(keys::tl_loop, 1); }},
    {"tl.prev", [] { rt::put(keys::tl_t, rt::max(0, rt::get(keys::tl_t) - frame_step())); }},
    {"tl.next", [] { rt::put(keys::tl_t, rt::min(scene_len(), rt::get(keys::tl_t) + frame_step())); }},
    {"tl.autokey", [] { toggle(keys::autokey, 0); }},
    {"tl.key", key_selected},
    {"tl.delkey", delkey_selected},
    {"tl.clearkeys",
     [] {
         // The count is a double, so below 0.5 means none. Leaving here keeps an empty selection
         // from adding an undo step.
         if (sel_count() < 0.5) return;
         undo_push();
         Value ids = sel_ids();
         for (const Value& id : list_items(ids)) rt::key_remove_node(rt::to_num(id));
     }},
    {"play.project", [] { play_start(true); }},
    {"play.scene", [] { play_start(false); }},
    {"play.stop", play_stop},
    {"build.panel",
     [] {
         // Shows the dock as well as choosing its tab, so the command also works while the dock is
         // hidden.
         rt::put(keys::dock_tab, 3.0);
         rt::put(keys::show_dock, 1.0);
     }},
    {"build.gen", build_gen},
    {"build.reveal",
     [] {
         if (!proj_root().empty()) rt::plat_reveal(rt::p_join(proj_root(), "dist"));
     }},
    {"build.run", build_run},
    {"demo.agent", [] { guard_unsaved("demo.agent_go"); }},
    {"demo.agent_go", [] { demo_agent_open(); }},
    {"demo.agent_rebuild", [] { guard_unsaved("demo.agent_rebuild_go"); }},
    {"demo.agent_rebuild_go", [] { demo_agent_build(); }},
    {"demo.breaker", [] { guard_unsaved("demo.breaker_go"); }},
    {"demo.breaker_go", [] { demo_breaker_open(); }},
    {"demo.breaker_rebuild", [] { guard_unsaved("demo.breaker_rebuild_go"); }},
    {"demo.breaker_rebuild_go", [] { demo_breaker_build(); }},
    {"demo.story", [] { guard_unsaved("demo.story_go"); }},
    {"demo.story_go", [] { demo_story_open(); }},
    {"demo.story_rebuild", [] { guard_unsaved("demo.story_rebuild_go"); }},
    {"demo.story_rebuild_go", [] { demo_story_build(); }},
    {"demo.ovz", [] { guard_unsaved("demo.ovz_go"); }},
    {"demo.ovz_go", [] { demo_ovz_open(); }},
    {"demo.ovz_rebuild", [] { guard_unsaved("demo.ovz_rebuild_go"); }},
    {"demo.ovz_rebuild_go", [] { demo_ovz_build(); }},
    {"fps.make_stage", make_stage},
    {"node.set_src", node_set_src},
    {"clip.set_file", clip_set_file},
    {"asset.delete_go", asset_delete},
    {"asset.import",
     [] {
         // The picker is given the name of the follow-up command; asset.import_go then reads the
         // chosen file from pick_path.
         picker_open("open", "Import an asset into the project (copied into assets/)", "", "asset.import_go", "", "");
     }},
    {"asset.import_go", [] { asset_import(get_text(keys::pick_path)); }},
    {"app.settings", [] { modal_open("settings"); }},
    {"app.quit", [] { guard_unsaved("app.quit_go"); }},
    {"app.quit_go",
     [] {
         rt::put(keys::dirty, 0.0);  // the answered question ends the scene
         // Settings are written before the quit key is raised.
         settings_save();
         rt::put(keys::quit, 1.0);
     }},
    {"help.about", [] { modal_open("about"); }},
    {"help.help", [] { modal_open("help"); }},
    {"help.shortcuts", [] { modal_open("shortcuts"); }},
    {"help.scripting", [] { modal_open("scripting"); }},
    {"help.reveal", [] { rt::plat_reveal(get_text(keys::app_root, ".")); }},
    {"unsaved.discard", unsaved_discard},
    {"unsaved.save", unsaved_save},
};

// One row serves a whole family of commands, with the variable part handed to the function as
// text.
constexpr PrefixCommand kPrefixes[] = {
    {"build.target:", 10, [](std::string_view target) { build_target(target); }},
    {"fps.add:", 20, [](std::string_view kind) { fps_add_node(kind); }},
};

}  // namespace

// Both spans point at constexpr arrays with static storage, so they stay valid for the whole run
// and callers need not copy the rows.
std::span<const PlainCommand> view_app_commands() { return kPlain; }
std::span<const PrefixCommand> view_app_prefixes() { return kPrefixes; }

}  // namespace editor
