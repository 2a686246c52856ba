/*
 * Brackets the work of a scene builder: begin gives it an empty scene, the builder adds its nodes
 * and sets the view, and the save comes last so that it catches both.
 */
#include "editor/demos/demo_scene.h"

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/scene_files.h"
#include "editor/selection.h"
#include "editor/editor_keys.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

namespace editor {

void demo_scene_begin(std::string_view name, std::string_view kind) {
    rt::sc_new(rt::text(name), rt::text(kind));
    // Steps recorded for the previous scene must not be undone or redone on this one.
    rt::list_clear(keys::undo);
    rt::list_clear(keys::redo);
    sel_clear();
}

void demo_view(double tx, double ty, double tz, double yaw, double pitch, double dist) {
    rt::put(keys::ed_tx, tx);
    rt::put(keys::ed_ty, ty);
    rt::put(keys::ed_tz, tz);
    rt::put(keys::ed_yaw, yaw);
    rt::put(keys::ed_pitch, pitch);
    rt::put(keys::ed_dist, dist);
}

bool demo_save(std::string_view rel) { return save_scene(rt::p_join(get_text(keys::proj_root, ""), rel)); }

}  // namespace editor
