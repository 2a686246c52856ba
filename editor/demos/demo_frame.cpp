/*
 * Turns a DemoProject record into a project on disk, or opens the one already there. Both entry
 * points end in build, which creates the project first because the audio and scene callbacks work
 * on the open project. Project fields are filled in before proj_save writes them, and the scene to
 * show is opened after all building is over.
 */
#include "editor/demos/demo_frame.h"

#include "editor/build_export.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/new_project.h"
#include "editor/panels.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "editor/undo.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/store.h"

namespace editor {

namespace {

std::string app_root() { return get_text(keys::app_root, "."); }

// The project's scene list is rewritten by every save; a project without a template
// starts with this scene, which no demo keeps.
constexpr std::string_view kStarterScene = "scenes/level.vscene";

bool build(const DemoProject& demo) {
    if (!proj_create(rt::p_join(app_root(), "projects"), demo.name, 0, 1280, 720)) return false;
    std::string root = proj_root();
    // The starter scene exists both as a file and as an entry in the project's scene list, so it
    // is removed from each.
    rt::plat_delete(rt::text(rt::p_join(root, kStarterScene)));
    proj_remove_scene(kStarterScene);
    put_text(keys::proj_title, demo.title);
    put_text(keys::proj_author, demo.author);
    if (demo.install_audio) demo.install_audio();
    demo.build_scenes();
    put_text(keys::proj_start, kDemoStart);
    proj_save();
    gen_write_all();
    assets_mark_stale();
    // Building leaves the last built scene in the editor, so the playable one is opened only now.
    open_scene(rt::p_join(root, demo.first_scene));
    status(demo.built);  // replaces whatever a failed save or read reported
    return true;
}

}  // namespace

std::string demo_dir(const DemoProject& demo) {
    return rt::p_join(app_root(), "projects/" + std::string(demo.name));
}

bool demo_open_project(const DemoProject& demo) {
    std::string file = rt::p_join(demo_dir(demo), "veskdev.toml");
    if (file_exists_at(file)) return project_open_path(file);
    if (demo.ready && !demo.ready()) return false;
    if (demo.open_makes_projects) rt::plat_mkdir(rt::text(rt::p_join(app_root(), "projects")));
    return build(demo);
}

bool demo_build_project(const DemoProject& demo) {
    if (demo.ready && !demo.ready()) return false;
    return build(demo);
}

}  // namespace editor
