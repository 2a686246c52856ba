/*
 * Creates a project on disk and makes it the open one. proj_create makes the folder, closes the
 * old project, fills the proj_ keys, installs the runtime copy and writes the starter scripts.
 * Template 0 then gets a single level and returns early, while for other values fill_template
 * builds and writes the scenes. Scenes are built in the editor's current scene, so each one is
 * serialized before the next new_scene call. The project is saved after its keys and scene list
 * are filled in.
 */
#include "editor/new_project.h"

#include <span>
#include <string>

#include "editor/build_export.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/project.h"
#include "editor/recent.h"
#include "editor/scene_files.h"
#include "editor/script_files.h"
#include "editor/templates.h"
#include "editor/undo.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

// Every new project has these folders, the empty ones included.
constexpr std::string_view kProjectFolders[] = {"scenes",       "scripts",      "assets",       "assets/models",
                                                "assets/images", "assets/audio", "assets/music", "assets/midi"};

constexpr std::string_view kScriptsReadme =
    "# scripts\n\nEach .vesk file here is a script. Name a node's Script field after the file (without .vesk)\n"
    "and define hooks: <name>_ready(i), <name>_update(i, dt), <name>_draw(i), <name>_input(i, key),\n"
    "<name>_trigger(i, other), <name>_hit(i, other), <name>_net(i, msg). See Help > Scripting Reference.\n";

// Paths relative to the app's vesk folder. proj_install_runtime flattens them, so "rt/rt_cam.vesk"
// becomes rt_cam.vesk in the project's rt folder; two entries with the same base name would
// collide there. Keep the 19 in step with the list, as a shorter list would leave empty entries.
constexpr std::string_view kRuntimeFiles[19] = {
    "theme.vesk",        "core.vesk",         "ds.vesk",           "icons.vesk",       "rt/rt_data.vesk",
    "rt/rt_ease.vesk",   "rt/rt_cam.vesk",    "rt/rt_scene.vesk",  "rt/rt_sw3d.vesk",  "rt/rt_draw.vesk",
    "rt/rt_cut.vesk",    "rt/rt_game.vesk",   "rt/rt_hud.vesk",    "rt/rt_ai.vesk",    "rt/rt_guard.vesk",
    "rt/rt_fps.vesk",    "rt/rt_brick.vesk",  "rt/rt_orva.vesk",   "rt/rt_story.vesk",
};

void level_with_hud() {
    proj_tpl_level();
    // The same path as the first row of kLevelHud; change both together or the level refers to a
    // scene the template does not write.
    rt::sc_set("hud", rt::text("scenes/hud.vscene"));
}

void intro_then_level() {
    proj_tpl_cutscene();
    // Has to match the level row of kCutscene, the scene the intro leads to.
    rt::sc_set("next", rt::text("scenes/level.vscene"));
}

struct TemplateScene {
    std::string_view kind, rel;
    // Null leaves the scene just as new_scene made it.
    void (*build)();
};

// The scenes of each template, the start scene last.
constexpr TemplateScene kEmpty[] = {{"3d", "scenes/level.vscene", nullptr}};
constexpr TemplateScene kLevelHud[] = {{"2d", "scenes/hud.vscene", proj_tpl_hud},
                                       {"3d", "scenes/level.vscene", level_with_hud}};
constexpr TemplateScene kMenu[] = {{"3d", "scenes/level.vscene", nullptr}, {"2d", "scenes/menu.vscene", nullptr}};
constexpr TemplateScene kCutscene[] = {{"3d", "scenes/level.vscene", nullptr},
                                       {"cutscene", "scenes/intro.vcut", intro_then_level}};
constexpr TemplateScene kRhythm[] = {{"3d", "scenes/rhythm.vscene", proj_tpl_rhythm}};

// The fraction of tpl is dropped, so 2.9 selects kMenu. Values outside 1 to 4 give the empty
// level; proj_create handles 0 itself before it gets here.
std::span<const TemplateScene> template_scenes(double tpl) {
    switch (static_cast<int>(tpl)) {
        case 1: return kLevelHud;
        case 2: return kMenu;
        case 3: return kCutscene;
        case 4: return kRhythm;
        default: return kEmpty;
    }
}

// Builds and writes the template's scenes into the project; false when a write failed.
bool fill_template(const std::string& root, double tpl, std::string& start) {
    bool ok = true;
    for (const TemplateScene& s : template_scenes(tpl)) {
        new_scene(s.kind);
        if (s.build) s.build();
        // The write stands before "&& ok" so that it runs even after an earlier scene failed; the
        // other order would skip the remaining files.
        ok = rt::truth(rt::plat_write(rt::p_join(root, s.rel), rt::sc_serialize())) && ok;
        rt::list_push(keys::proj_scenes, rt::text(s.rel));
        // Overwritten on every pass, so the last row of the table ends up as the start scene.
        start = s.rel;
    }
    return ok;
}

}  // namespace

Value runtime_files() {
    Value out = list_new();
    for (std::string_view e : kRuntimeFiles) out = list_append(out, rt::text(e));
    return out;
}

// The results of the copies are not reported. The two plat files are installed too, though
// runtime_files does not list them.
void proj_install_runtime(std::string_view project) {
    std::string app = get_text(keys::app_root, ".");
    std::string src = rt::p_join(app, "vesk"), dst = rt::p_join(project, "rt");
    rt::plat_mkdir(dst);
    for (std::string_view e : kRuntimeFiles) rt::plat_copy(rt::p_join(src, e), rt::p_join(dst, rt::p_base(e)));
    for (std::string_view f : {"plat_desktop.vesk", "plat_os.vesk"}) rt::plat_copy(rt::p_join(src, f), rt::p_join(dst, f));
    rt::plat_mkdir(rt::p_join(project, "assets/fonts"));
    std::string font = rt::p_join(project, "assets/fonts/ui.ttf");
    // A font already in the project is kept, so a user's own ui.ttf survives a repeated install.
    if (file_exists_at(font)) return;
    rt::plat_copy(rt::p_join(app, "assets/font.ttf"), font);
}

// Gives false just when the project folder cannot be made. Later write failures on the template
// path still give true and show up in the status line, since the new project is open by then.
bool proj_create(std::string_view parent, std::string_view name, double tpl, double width, double height) {
    std::string folder = rt::p_join(parent, name);
    // Comes before proj_close, so a failure here leaves the project that was open untouched.
    if (!rt::truth(rt::plat_mkdir(folder))) {
        status("Could not create " + folder);
        return false;
    }
    std::string root = rt::p_norm(folder);
    // Relies on the list naming "assets" before its subfolders, so the parent exists when they are
    // made.
    for (std::string_view sub : kProjectFolders) rt::plat_mkdir(rt::p_join(root, sub));
    proj_close();
    put_text(keys::proj_root, root);
    put_text(keys::proj_name, name);
    put_text(keys::proj_title, name);
    rt::put(keys::proj_w, width);
    rt::put(keys::proj_h, height);
    rt::put(keys::proj_fps, 60.0);
    put_text(keys::proj_version, "0.1.0");
    proj_install_runtime(root);
    rt::plat_write(rt::p_join(root, "scripts/player.vesk"), script_template("player"));
    rt::plat_write(rt::p_join(root, "scripts/README.md"), kScriptsReadme);
    if (static_cast<int>(tpl) == 0) {
        // The importer and the demos pass no template: one starter level, saved as a
        // scene of the project, which they drop again.
        new_scene("3d");
        save_scene(rt::p_join(root, "scenes/level.vscene"));
        proj_save();
        gen_write_all();
        recent_add(proj_file());
        status("Created project " + std::string(name));
        return true;
    }
    std::string start;
    bool ok = fill_template(root, tpl, start);
    put_text(keys::proj_start, start);
    // proj_save comes first in the expression so that the project file is written even when a
    // scene failed.
    ok = proj_save() && ok;
    gen_write_all();
    recent_add(proj_file());
    // fill_template wrote the scenes directly and left the last one in memory; opening the start
    // scene by its absolute path loads it as an ordinary project scene.
    open_scene(proj_abs(start));
    if (ok) status("Created project " + std::string(name) + " in " + root);
    else status("Could not write every file of the new project in " + root);
    return true;
}

}  // namespace editor
