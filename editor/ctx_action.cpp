// What a chosen context-menu row does: asset and keyframe rows here, clip and track
// rows to the cutscene editor, every other row to the dispatcher.
#include <string>

#include "base/utf8.h"
#include "editor/assets.h"
#include "editor/clip.h"
#include "editor/editor_keys.h"
#include "editor/script_files.h"
#include "editor/commands.h"
#include "editor/dialog_basic.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/panels.h"
#include "editor/project.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace base;
using namespace runtime;

namespace editor {

namespace {

using rt::text;

// The kind of menu, not the command's name, decides who handles a row, and both kind and argument
// are read from the store keys the menu left behind. asset_row passes commands it does not know on
// to the dispatcher, while key_row ignores them. Edits to nodes and keyframes push an undo step
// after their checks and before the write.
constexpr std::string_view kConvertHelp =
    ".glb/.gltf keep geometry and node names, .wav/.ogg/.mp3 become PCM, .mid becomes a note list, .svg becomes "
    "polylines. VeskDev loads glb/gltf/vmesh models and wav/ogg/mp3/mid files directly; convert when you want "
    "the data inside a script.";

// Three forms of the path are used: the full one for file work, the project-relative one for the
// clipboard and project data, and the bare stem for attaching scripts.
void asset_row(std::string_view cmd, const std::string& path) {
    std::string stem = rt::p_stem(path), rel = proj_rel(path);
    if (cmd == "asset.add") {
        asset_add_to_scene(path, false);
    } else if (cmd == "asset.copypath") {
        put_text(keys::clipboard_text, rel);
        status("Path: " + rel);
    } else if (cmd == "asset.openscene") {
        guard_unsaved("scene.open_path");
    } else if (cmd == "asset.setstart") {
        put_text(keys::proj_start, rel);
        proj_add_scene(rel);
        // The start scene and scene list are changed first so that the save includes both; the
        // message appears only if the save reports success.
        if (proj_save_or_say()) status("Start scene: " + rel);
    } else if (cmd == "asset.openscript") {
        script_open(path);
        rt::put(keys::dock_tab, 2.0);
        rt::put(keys::show_dock, 1.0);
    } else if (cmd == "asset.attach") {
        double row = sel_index();
        // With nothing selected it leaves before an undo step is pushed.
        if (row < 0) return;
        undo_push();
        // Stores the name without folder or extension: "scripts/door.vesk" is attached as "door".
        rt::nd_set(row, "scr", text(stem));
        status("Attached " + stem);
    } else if (cmd == "asset.delete") {
        // Nothing is deleted yet. The path is kept for asset.delete_go, which runs only through
        // the confirm dialog opened next.
        put_text(keys::confirm_target, path);
        confirm_open("Delete file", "Permanently delete " + rt::p_base(path) + "?", "asset.delete_go");
    } else if (cmd == "asset.convertinfo") {
        info_open("vesk convert", "Convert an asset into an importable .vesk module from a terminal:\n\n  vesk convert " +
                                      rt::p_base(path) + "\n\n" + std::string(kConvertHelp));
    } else if (cmd == "asset.open" || cmd == "asset.reveal") {
        // No file manager to hand the file to on this system.
    } else {
        do_action(cmd);
    }
}

// The argument is the keyframe's index when the menu opened, so it is checked against the present
// count first.
void key_row(std::string_view cmd, const Value& arg) {
    double i = rt::to_number(arg);
    // Written as a negated range test so that NaN, which fails every comparison, is turned away
    // too.
    if (!(i >= 0 && i < rt::key_count())) return;
    constexpr std::string_view kEase = "key.ease:";
    if (cmd.starts_with(kEase)) {
        undo_push();
        std::string_view ease = cmd.substr(kEase.size());
        // "key.ease:quad_in" leaves "quad_in"; the limit of 30 bounds the stored name, and
        // utf8_offset turns it into a byte position for substr.
        rt::key_set(i, "e", text(ease.substr(0, utf8_offset(ease, 30))));
    } else if (cmd == "key.delete") {
        undo_push();
        rt::key_del(i);
    }
}

}  // namespace

void ctx_action(std::string_view cmd) {
    std::string kind = get_text(keys::ctx_kind);
    if (kind == "asset") asset_row(cmd, get_text(keys::ctx_arg));
    else if (kind == "key") key_row(cmd, rt::get_value(keys::ctx_arg, text("")));
    else if (kind == "clip" || kind == "track") {
        clip_ctx_action(cmd, get_text(keys::ctx_arg));
    } else do_action(cmd);
}

}  // namespace editor
