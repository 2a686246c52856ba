// Play mode: the game runs on the editor's own scene store (namespace ""), so the
// edited scene is kept as scene text with its path and main selection at the start
// and rebuilt from that text at the stop. A run is no edit: undo and dirty stay.
#include <string>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/project.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "editor/views.h"
#include "rt/raster.h"
#include "rt/rt_game.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

namespace editor {

void play_start(bool whole_project) {
    if (get_flag(keys::playing.name, 0)) return;
    if (rt::nd_count() < 0.5 && !whole_project) {
        status("Nothing to play");
        return;
    }
    rt::put(keys::play_backup, rt::text(rt::sc_serialize()));
    std::string path = rt::display(rt::sc_get("path", rt::text("")));
    put_text(keys::play_backup_path, path);
    rt::put(keys::play_sel_backup, sel_main());
    put_num(keys::game_embedded, 1);

    std::string start = path.empty() ? std::string() : proj_rel(path);
    std::string proj_start = get_text(keys::proj_start);
    if (whole_project && !proj_start.empty()) start = proj_start;
    rt::game_setup_common(rt::text(get_text(keys::proj_title, "VeskDev")), rt::raster().surface_w(),
                          rt::raster().surface_h());
    if (start.empty()) {
        rt::nd_use("");
        rt::sc_parse(get_text(keys::play_backup));
        rt::game_scene_enter();
    } else {
        rt::game_goto(start);
    }
    put_num(keys::playing.name, 1);
    put_num(keys::tl_playing.name, 0);
    status("Playing - Esc stops");
}

void play_stop() {
    if (!get_flag(keys::playing.name, 0)) return;
    rt::mode_leave(rt::Mode::fps);
    rt::game_shutdown();
    put_num(keys::playing.name, 0);
    rt::sc_parse(get_text(keys::play_backup));
    rt::sc_set("path", rt::text(get_text(keys::play_backup_path)));
    sel_set(rt::get_value(keys::play_sel_backup, rt::num(0)));
    status("Stopped");
}

}  // namespace editor
