/*
 * Replaces the edited scene from a file or with starter content, and writes it back to disk. Both
 * replacing paths first fill the scene store, then drop the undo history and the selection, which
 * belong to the scene that went, and then set the camera and the dirty flag. Opening does all its
 * checks before it touches the store, so a refused file leaves the current scene as it was.
 * Opening and saving also list the scene in the open project.
 */
#include "editor/scene_files.h"

#include <string>
#include <vector>

#include "editor/camera.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/project.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/unicode.h"

using namespace runtime;

namespace editor {

namespace {

using rt::num;
using rt::text;

void add_to_project(std::string_view path) {
    // Without an open project there is no list to add to. The scene is listed by its path relative
    // to the project root.
    if (!proj_root().empty()) proj_add_scene(proj_rel(path));
}

void set_cols(double row, std::initializer_list<std::pair<std::string_view, Value>> cols) {
    for (const auto& [col, v] : cols) rt::nd_set(row, col, v);
}

void starter_3d(bool with_spawn) {
    double ground = rt::nd_add(text("plane"), text("Ground"), 0);
    rt::nd_set(ground, "tag", text("solid"));
    double sun = rt::nd_add(text("light"), text("Sun"), 0);
    set_cols(sun, {{"px", num(4)}, {"py", num(-8)}, {"pz", num(-4)}});
    rt::nd_add(text("camera"), text("Camera"), 0);
    if (with_spawn) rt::nd_set(rt::nd_add(text("spawn"), text("Spawn"), 0), "py", num(0));
}

void starter_cutscene() {
    starter_3d(false);
    rt::sc_set("len", num(20));
    Value none = text(""), linear = text("linear");
    rt::clip_add(text("fx"), 0, 1.5, text("fade_in"), none, none, none, 0, linear);
    rt::clip_add(text("camera"), 0, 8, text("orbit"), none, none, text("0,-1,0,6,0.25"), 0, linear);
    rt::clip_add(text("dialog"), 1, 4, text("say"), text("Narrator"), text("A new cutscene."), none, 0, linear);
}

void starter_menu() {
    double panel = rt::nd_add(text("panel"), text("Panel"), 0);
    set_cols(panel, {{"px", num(440)}, {"py", num(180)}, {"w", num(400)}, {"h", num(360)}});
    // Children name their parent by node id, while nd_set addresses nodes by row, so the panel's
    // row has to be turned into its id before the label and buttons are added.
    double pid = rt::to_num(rt::nd_id(panel));
    double title = rt::nd_add(text("label"), text("Title"), pid);
    set_cols(title, {{"px", num(40)}, {"py", num(30)}, {"w", num(320)}, {"a", num(28)}, {"txt", text("My Game")}});
    double play = rt::nd_add(text("button"), text("Play"), pid);
    set_cols(play, {{"px", num(120)}, {"py", num(140)}, {"txt", text("Play")}, {"scr", text("goto:scenes/level.vscene")}});
    double quit = rt::nd_add(text("button"), text("Quit"), pid);
    set_cols(quit, {{"px", num(120)}, {"py", num(200)}, {"txt", text("Quit")}, {"scr", text("quit")}});
}

// Whether some line of the text is a record of the scene format: text of any other kind
// would open as an empty scene and say nothing.
bool looks_like_scene(std::string_view text) {
    // One matching line anywhere is enough, so leading blank or unknown lines do not matter. An
    // empty file has no such line and is refused as well.
    std::vector<std::string_view> lines;
    rt::split_bytes(text, '\n', lines);
    for (std::string_view line : lines) {
        std::string_view type = uni_trim(line);
        // "node|3|Sun" is cut to "node". In a line without a bar, find gives npos and substr keeps
        // the whole line.
        type = type.substr(0, type.find('|'));
        for (std::string_view known : {"veskdev-scene", "scene", "node", "key", "clip"})
            if (type == known) return true;
    }
    return false;
}

// Names the first loop of parent links, whose nodes the hierarchy shows at the top
// level: " - parent cycle: A > B > A"; "" when there is none.
std::string cycle_note() {
    std::vector<std::vector<size_t>> cycles = rt::nd_parent_cycles();
    if (cycles.empty()) return "";
    constexpr size_t kNamed = 4;
    const std::vector<size_t>& cycle = cycles[0];
    auto name = [](size_t row) { return rt::display(rt::nd_get(double(row), "name")); };
    std::string note = " - parent cycle: ";
    // A loop of up to four nodes is written in full and closed with its first name. One of five
    // gives "A > B > C > D > ...".
    for (size_t i = 0; i < cycle.size() && i < kNamed; i++) note += name(cycle[i]) + " > ";
    note += cycle.size() > kNamed ? "..." : name(cycle[0]);
    if (cycles.size() > 1) note += " (and " + std::to_string(cycles.size() - 1) + " more)";
    return note;
}

// Counts the nodes listed at the top level because their parent is no node (a missing
// id or not a number; 0 and below mean no parent): " - 2 nodes with a missing parent".
std::string orphan_note() {
    size_t n = 0;
    for (size_t r : rt::nd_orphan_rows()) {
        Value par = rt::nd_get(double(r), "par");
        // The orphan rows can include negative parents, which mean no parent and are not counted.
        // A parent that is not a number does count.
        if (!(par.is_number() && par.as_number() < 0)) n++;
    }
    if (n == 0) return "";
    return " - " + std::to_string(n) + (n == 1 ? " node" : " nodes") + " with a missing parent";
}

}  // namespace

bool open_scene(std::string_view path) {
    if (path.empty()) return false;
    std::string content;
    TextProblem problem = read_text_checked(path, content);
    std::string note = text_problem_note(problem);
    // A file that reads without a problem can still hold some other kind of text. The note then
    // makes the test below refuse it, although problem is none.
    if (problem == TextProblem::none && !looks_like_scene(content)) note = " (not a scene file)";
    if (problem != TextProblem::none || !note.empty()) {
        status("Could not read " + std::string(path) + note);
        return false;
    }
    // From here on the former scene is gone, so no check that can refuse the file may come after
    // this line.
    rt::sc_load_text(path, content);
    undo_forget();
    sel_clear();
    rt::put(keys::dirty, 0.0);
    rt::put(keys::tl_t, 0.0);
    rt::put(keys::tl_playing, 0.0);
    view_restore_camera();
    rt::put(keys::as_stale, 1.0);
    status("Opened " + rt::p_base(path) + cycle_note() + orphan_note());
    add_to_project(path);  // a failed project write replaces the line above
    return true;
}

bool save_scene(std::string_view path) {
    if (path.empty()) return false;
    // Must come before sc_serialize, so that the view it stores is part of the text written.
    // open_scene calls the counterpart, view_restore_camera, after loading.
    view_store_camera();
    if (!rt::truth(rt::plat_write(path, rt::sc_serialize()))) {
        status("Could not write " + std::string(path) + " (this runtime is read-only)");
        return false;
    }
    // The scene takes the new path only after the write succeeded. A failed save keeps the old
    // path and the dirty flag.
    rt::sc_set("path", text(path));
    rt::put(keys::dirty, 0.0);
    rt::put(keys::as_stale, 1.0);
    status("Saved " + rt::p_base(path));
    add_to_project(path);  // a failed project write replaces the line above
    return true;
}

void add_starter_content(std::string_view kind) {
    if (kind == "3d") starter_3d(true);
    else if (kind == "cutscene") starter_cutscene();
    else starter_menu();
}

void new_scene(std::string_view kind) {
    std::string_view name = kind == "2d" ? "Menu" : kind == "cutscene" ? "Cutscene" : "Level";
    rt::sc_new(text(name), text(kind));
    // The starter nodes go in before undo_forget, so the new scene begins with no undo steps, not
    // even for its own starter content.
    add_starter_content(kind);
    undo_forget();
    sel_clear();
    // Nothing is on disk yet, so the scene counts as changed from the start.
    rt::put(keys::dirty, 1.0);
    rt::put(keys::tl_t, 0.0);
    view_reset_camera();
    status("New " + std::string(kind) + " scene (unsaved)");
}

}  // namespace editor
