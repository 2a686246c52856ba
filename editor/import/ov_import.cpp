// The Orvane import: the earlier game's folder becomes the project "Orvane" with one
// voiced cutscene per story scene, the backdrops, the menus and the launchers.
#include <algorithm>
#include <string>

#include "editor/build_export.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/import/import.h"
#include "editor/import/import_guard.h"
#include "editor/import/ov_builders.h"
#include "editor/import/ov_story.h"
#include "editor/new_project.h"
#include "editor/panels.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "editor/undo.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/store.h"

using rt::text;

namespace editor {

namespace {

constexpr std::string_view kAuthor = "The Orvane team (original game), rebuilt with VeskDev";

// The scene after position i: the next story scene that is not the bonus, else the menu.
std::string next_scene(const std::vector<std::string>& order, size_t i) {
    // The bonus itself leads straight to the menu. With the order intro, bonus, chapter1, intro
    // leads to chapter1, and both chapter1 and bonus lead to the menu.
    if (order[i] != "bonus")
        for (size_t j = i + 1; j < order.size(); j++)
            if (order[j] != "bonus") return "scenes/" + order[j] + ".vscene";
    return "scenes/menu.vscene";
}

}  // namespace

// Both checks come before any scene is built, so a refused overwrite or a failed creation ends the
// import there. After proj_create, proj_root() is the new project, which the builders rely on when
// they save.
void import_orvane(std::string_view folder) {
    std::string app = get_text(keys::app_root, ".");
    std::string projects = rt::p_join(app, "projects");
    if (import_would_overwrite(folder, projects, "Orvane")) return;
    if (!proj_create(projects, "Orvane", 0, 1280, 720)) return;
    std::string root = proj_root();
    // The starter level goes from the disk and from the project's scene list, so that neither
    // refers to it without the other.
    rt::plat_delete(text(rt::p_join(root, "scenes/level.vscene")));
    proj_remove_scene("scenes/level.vscene");
    put_text(keys::proj_source, rt::p_norm(folder));
    put_text(keys::proj_title, "Orvane - VeskDev Edition");
    put_text(keys::proj_author, kAuthor);
    // The title screen's "press start" row asks for the font Daemon, so the project gets its own
    // copy.
    rt::plat_mkdir(text(rt::p_join(root, "assets/fonts")));
    rt::plat_copy(text(rt::p_join(app, "assets/fonts/Daemon.otf")), text(rt::p_join(root, "assets/fonts/Daemon.otf")));
    std::vector<std::string> stems = ov_music_stems(folder);

    // Emptied before the dialog is read, so that rows of an earlier import cannot mix with this
    // one.
    rt::list_clear(kOvScene);
    rt::list_clear(kOvLines);
    std::vector<std::string> order = ov_read_dialog(folder);
    for (const OvEntry& e : ov_list(rt::p_join(folder, "game/voice"))) {
        // Voice folders whose scene is already in the order are passed over, which prevents
        // doubles; the others join only if their module yields at least one line.
        if (!e.is_folder || std::find(order.begin(), order.end(), e.name) != order.end()) continue;
        if (ov_lines_from_module(folder, e.name) > 0) order = ov_insert_scene(order, e.name);
    }
    double cutscenes = 0, voiced = 0;
    for (size_t i = 0; i < order.size(); i++) {
        // Each cutscene stores the path of its successor, so the order has to be complete before
        // this loop starts.
        voiced += ov_build_cutscene(folder, order[i], next_scene(order, i), stems);
        cutscenes++;
    }
    ov_build_hub(folder);
    ov_build_title_bg(folder);
    ov_build_menu_bg(folder);
    ov_build_menus(folder, order);
    put_text(keys::proj_start, "scenes/title.vscene");
    import_write_run_original(folder);
    proj_save();
    gen_write_all();
    assets_mark_stale();
    // The builders leave their own scenes open, so the title is opened last for the user to see.
    open_scene(rt::p_join(root, "scenes/title.vscene"));
    status("Orvane imported: " + rt::display(rt::num(cutscenes)) + " cutscenes, " + rt::display(rt::num(voiced)) +
           " voiced lines, title + menus, hub cathedral. run_original.bat plays the original.");
}

}  // namespace editor
