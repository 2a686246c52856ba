// The importer's entry and the generic import of any game folder: a project named after
// the folder, a gallery of up to 12 of its models with a player, a title menu and the
// launchers for the original game.
#include <cmath>
#include <string>

#include "editor/assets.h"
#include "editor/build_export.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/import/import.h"
#include "editor/import/import_guard.h"
#include "editor/new_project.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "editor/undo.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"

using rt::num;
using rt::text;

namespace editor {

namespace {

constexpr int kGalleryMax = 12;

// The model's node name: its file name without the extension.
std::string model_name(std::string_view path) {
    std::string name = import_project_name(rt::p_norm(path));
    std::string ext = rt::p_ext(path);
    if (!ext.empty() && name.size() >= ext.size() + 1) name.resize(name.size() - ext.size() - 1);
    return name;
}

// Places the first 12 models of the asset index; the number placed.
int place_gallery_models() {
    int n = 0;
    for (double i = 0; i < rt::list_len(keys::as_path) && n < kGalleryMax; i++) {
        if (assets_kind(rt::display(rt::list_get(keys::as_ext, i))) != "model") continue;
        std::string path = rt::display(rt::list_get(keys::as_path, i));
        double row = rt::nd_add(text("model"), text(model_name(path)), 0);
        rt::nd_set(row, "src", text(path));
        rt::nd_set(row, "px", num((n % 4) * 5 - 7.5));
        rt::nd_set(row, "py", num(0));
        rt::nd_set(row, "pz", num(std::floor(n / 4) * 5));
        n++;
    }
    return n;
}

}  // namespace

std::string import_project_name(std::string_view folder) {
    std::string path = rt::p_norm(folder);
    std::string name;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) name = path.substr(start, end - start);
        start = end + 1;
    }
    return name;
}

void import_game(std::string_view folder) {
    if (folder.empty() || !is_dir(folder)) {
        status("Pick the game's folder");
        return;
    }
    if (file_exists_at(rt::p_join(folder, "cutscenes_dialog.txt")) && is_dir(rt::p_join(folder, "game/voice")))
        import_orvane(folder);
    else
        import_generic(folder);
}

bool import_would_overwrite(std::string_view folder, std::string_view projects, std::string_view name) {
    std::string target = rt::p_join(projects, name);
    if (rt::p_norm(folder) != rt::p_norm(target)) return false;
    status("Could not create " + target);
    return true;
}

void import_generic(std::string_view folder) {
    std::string name = import_project_name(folder);
    // No name would make the projects folder itself the project.
    if (name.empty()) {
        status("Pick the game's folder");
        return;
    }
    std::string projects = rt::p_join(get_text(keys::app_root, "."), "projects");
    if (import_would_overwrite(folder, projects, name)) return;
    rt::plat_mkdir(projects);
    if (!proj_create(projects, name, 0, 1280, 720)) return;
    put_text(keys::proj_source, rt::p_norm(folder));
    put_text(keys::proj_title, name);
    // The author survives proj_close; an earlier import's credit is not this game's.
    put_text(keys::proj_author, "");
    assets_scan();
    new_scene("3d");
    rt::sc_set("name", text("Gallery"));
    int n = place_gallery_models();
    double player = rt::nd_add(text("actor"), text("Player"), 0);
    rt::nd_set(player, "py", num(-1));
    rt::nd_set(player, "pz", num(-6));
    save_scene(rt::p_join(proj_root(), "scenes/gallery.vscene"));
    import_title_menu(name, "", {"Gallery|goto:scenes/gallery.vscene", "Quit|quit"}, "scenes/gallery.vscene");
    put_text(keys::proj_start, "scenes/title.vscene");
    import_write_run_original(folder);
    proj_save();
    gen_write_all();
    open_scene(rt::p_join(proj_root(), "scenes/title.vscene"));
    status("Imported " + name + ": " + rt::display(num(n)) +
           " models in the gallery, assets indexed, run_original.bat written");
}

}  // namespace editor
