/*
 * Holds the open project as store keys, fills them from the project file and writes them back as
 * key=value lines. Both ways of loading read and check the text first and then pass it to
 * load_text, which resets the keys before filling them; project_open_path goes on to open a scene.
 * Adding or removing a scene saves at once while a project is open. proj_abs and proj_rel convert
 * between full paths and paths relative to the root.
 */
#include "editor/project.h"

#include <span>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/panels.h"
#include "editor/recent.h"
#include "editor/scene_files.h"
#include "editor/undo.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

std::string cfg(std::string_view text, std::string_view key, std::string_view dflt) {
    return rt::display(rt::cfg_get(text, key, rt::text(dflt)));
}

// Steps 2 to 12 of a load: keys reset, then filled from the file's text.
void load_text(std::string_view path, std::string_view text) {
    proj_close();
    std::string d = rt::p_dir(rt::p_norm(path));
    // Makes a relative project path absolute, so the root still holds if the current folder
    // changes: "demo/veskdev.toml" opened in /work gives /work/demo.
    if (!rt::p_is_abs(d)) d = rt::p_join(rt::p_norm(cwd()), d);
    // The current folder when it is the card's root, as on the host: "" is no project.
    put_text(keys::proj_root, d.empty() ? std::string_view(".") : std::string_view(d));
    // Without a name entry the folder's name serves, "demo" for "demo/veskdev.toml"; the title in
    // turn falls back to the name.
    std::string name = cfg(text, "name", rt::p_base(rt::p_dir(path)));
    put_text(keys::proj_name, name);
    put_text(keys::proj_start, cfg(text, "start", ""));
    put_text(keys::proj_title, cfg(text, "title", name));
    std::string w = cfg(text, "window", "1280x720");
    std::vector<std::string_view> pieces;
    // "800x600" gives 800 and 600, while "800" alone keeps the height at 720. The pieces are views
    // into w, which must outlive them.
    rt::split_bytes(w, 'x', pieces);
    rt::put(keys::proj_w, rt::to_number(rt::text(pieces[0])));
    rt::put(keys::proj_h, pieces.size() >= 2 ? rt::to_number(rt::text(pieces[1])) : 720.0);
    rt::put(keys::proj_fps, rt::to_number(rt::text(cfg(text, "fps", "60"))));
    put_text(keys::proj_source, cfg(text, "source_root", ""));
    put_text(keys::proj_icon, cfg(text, "icon", ""));
    put_text(keys::proj_version, cfg(text, "version", "0.1.0"));
    put_text(keys::proj_author, cfg(text, "author", ""));
    rt::sl_from_list(keys::proj_scenes, rt::cfg_all(text, "scene"));
    recent_add(rt::p_norm(path));
    status("Opened project " + name);
}

}  // namespace

std::string proj_root() { return get_text(keys::proj_root, ""); }

std::string proj_abs(std::string_view path) {
    // An unset path stays "" and does not turn into the project root.
    if (path.empty()) return "";
    if (rt::p_is_abs(path)) return rt::p_norm(path);
    std::string root = proj_root();
    if (root.empty()) return std::string(path);
    return rt::p_join(root, path);
}

std::string proj_rel(std::string_view path) {
    std::string root = proj_root();
    if (root.empty()) return rt::p_norm(path);
    return rt::p_rel(root, path);
}

std::string proj_file() {
    std::string root = proj_root();
    // With no project open this is the bare file name, relative to the current folder.
    return root.empty() ? "veskdev.toml" : rt::p_join(root, "veskdev.toml");
}

void proj_close() {
    for (std::string_view k : {keys::proj_root, keys::proj_name, keys::proj_start, keys::proj_title,
                               keys::proj_source, keys::proj_icon})
        put_text(k, "");
    rt::put(keys::proj_w, 1280.0);
    rt::put(keys::proj_h, 720.0);
    rt::put(keys::proj_fps, 60.0);
    put_text(keys::proj_version, "0.1.0");
    rt::list_clear(keys::proj_scenes);
}

bool proj_load(std::string_view path) {
    std::string text = read_text(path);
    // An unreadable or empty file fails here, before load_text resets anything, so the project
    // already open stays as it was.
    if (text.empty()) return false;
    load_text(path, text);
    return true;
}

// Builds the whole file from the keys; a line that load_text does not read is not carried over
// from the old file. The assets and scripts lines are fixed text.
std::string proj_text() {
    auto num = [](rt::NumKey k) { return rt::display(rt::num(rt::get(k))); };
    std::string out = "# VeskDev project\n";
    out += "name=" + get_text(keys::proj_name) + "\n";
    out += "title=" + get_text(keys::proj_title) + "\n";
    out += "version=" + get_text(keys::proj_version, "0.1.0") + "\n";
    out += "author=" + get_text(keys::proj_author) + "\n";
    out += "start=" + get_text(keys::proj_start) + "\n";
    out += "window=" + num(keys::proj_w) + "x" + num(keys::proj_h) + "\n";
    out += "fps=" + num(keys::proj_fps) + "\n";
    out += "icon=" + get_text(keys::proj_icon) + "\n";
    out += "source_root=" + get_text(keys::proj_source) + "\n";
    out += "assets=assets\n";
    out += "scripts=scripts\n";
    double n = rt::list_len(keys::proj_scenes);
    for (double i = 0; i < n; i++) out += "scene=" + rt::display(rt::list_get(keys::proj_scenes, i)) + "\n";
    return out;
}

bool proj_save() {
    // proj_file gives a name even without a project, so this test is what prevents a stray file in
    // the current folder.
    if (proj_root().empty()) return false;
    return rt::truth(rt::plat_write(proj_file(), proj_text()));
}

bool proj_save_or_say() {
    if (proj_save()) return true;
    status("Could not write " + proj_file());
    return false;
}

void proj_add_scene(std::string_view entry) {
    double n = rt::list_len(keys::proj_scenes);
    for (double i = 0; i < n; i++) {
        Value e = rt::list_get(keys::proj_scenes, i);
        // A scene already listed ends the call with no change and no write.
        if (e.is_string() && rt::display(e) == entry) return;
    }
    rt::list_push(keys::proj_scenes, rt::text(entry));
    // The first scene added to a project without a start scene becomes its start.
    if (get_text(keys::proj_start).empty()) put_text(keys::proj_start, entry);
    if (!proj_root().empty()) proj_save_or_say();
}

void proj_remove_scene(std::string_view entry) {
    // Runs from the end so that a deletion does not shift entries still to be visited: in a, b, a
    // both a's go, at index 2 and then 0.
    for (double i = rt::list_len(keys::proj_scenes) - 1; i >= 0; i--) {
        Value e = rt::list_get(keys::proj_scenes, i);
        if (e.is_string() && rt::display(e) == entry) rt::list_del(keys::proj_scenes, i);
    }
    if (!proj_root().empty()) proj_save_or_say();
}

bool project_open_path(std::string_view path) {
    // A folder stands for the project file inside it; any other path is taken as the file itself.
    std::string file = is_dir(path) ? (path.empty() ? "veskdev.toml" : rt::p_join(path, "veskdev.toml"))
                                    : std::string(path);
    std::string text = read_text(file);
    if (text.empty()) {
        status("Not a VeskDev project: " + std::string(path) + text_problem_note(text_problem(file)));
        return false;
    }
    load_text(file, text);
    std::string s = get_text(keys::proj_start);
    // The scene to open is the start entry, else the first listed one, else a new 3D scene.
    if (s.empty() && rt::list_len(keys::proj_scenes) > 0.5) s = rt::display(rt::list_get(keys::proj_scenes, 0));
    if (!s.empty()) open_scene(proj_abs(s));
    else new_scene("3d");
    assets_mark_stale();
    return true;
}

}  // namespace editor
