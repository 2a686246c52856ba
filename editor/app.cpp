/*
 * Runs the editor from start to exit: app_run starts it, runs frames until the window closes or
 * the quit key is set, then saves the settings. Most state lives in the key store reached through
 * rt::get and rt::put, while EditorRun carries the start options, the frame count and clock, and
 * the rest state. A frame either presents the last picture again or goes through tick, drawing,
 * overlays, keyboard and autosave; both ways end in frame_done.
 */
#include "editor/app.h"

#include <string>
#include <vector>

#include "board/irq.h"
#include "editor/autosave.h"
#include "editor/camera.h"
#include "editor/commands.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/frame_rest.h"
#include "editor/keyboard.h"
#include "editor/layout.h"
#include "editor/menus.h"
#include "editor/project.h"
#include "editor/recent.h"
#include "editor/scene_files.h"
#include "editor/settings.h"
#include "editor/undo.h"
#include "editor/views.h"
#include "rt/core.h"
#include "rt/input_source.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/builtins.h"
#include "runtime/builtins_window.h"
#include "runtime/paths.h"
#include "runtime/window.h"

using namespace runtime;

namespace editor {

namespace {

// Null until set_start_failure_report is called, so it is tested before use. It must be set before
// app_start to hear of a failed start.
void (*start_failure_report)(std::string_view why) = nullptr;

std::vector<std::string> program_args() {
    std::vector<std::string> out;
    Value args = get_args();
    for (const Value& a : list_items(args)) out.push_back(rt::display(a));
    return out;
}

// Takes the working directory if it holds both the font and a vesk directory, else its parent if
// the font is there, else the working directory after all. Started in a build directory next to
// assets, it picks the directory above.
void find_app_root() {
    std::string here = cwd();
    std::string root;
    if (file_exists_at(rt::p_join(here, "assets/font.ttf")) && is_dir(rt::p_join(here, "vesk")))
        root = rt::p_norm(here);
    else if (file_exists_at(rt::p_join(here, "../assets/font.ttf")))
        root = rt::p_norm(fs_parent(path_text(here)));
    else
        root = rt::p_norm(here);
    put_text(keys::app_root, root);
}

double load_font(std::string_view path) { return font_load_path(path); }

// Keys a fresh editor writes with their own defaults, before and after the tool.
constexpr rt::NumKey kDefaults[] = {keys::show_hier, keys::show_assets, keys::show_insp, keys::show_dock,
                                    keys::dock_tab};
constexpr rt::NumKey kViewDefaults[] = {keys::view_solid, keys::view_grid, keys::view_gizmos, keys::snap_on,
                                        keys::tl_loop,    keys::tl_zoom,   keys::left_split};

void set_defaults() {
    put_text(keys::vesk_version, keys::kVeskVersion);
    for (rt::NumKey k : kDefaults) rt::put(k, k.dflt);
    put_text(keys::tool, "move");
    for (rt::NumKey k : kViewDefaults) rt::put(k, k.dflt);
    status("Ready");
}

// Does nothing if the command line already opened something, the setting is off or the list is
// empty. Only the newest entry is tried; if its file is gone, app_start falls back to a new scene.
void open_last_project(EditorRun& run) {
    if (run.start.opened || !(rt::get(keys::load_last) > 0.5) || !(rt::list_len(keys::recent) > 0.5)) return;
    std::string first = rt::display(rt::list_get(keys::recent, 0));
    if (!file_exists_at(first)) return;
    run.start.opened = project_open_path(first);
}

double now() { return rt::input_source().time_now(); }

// The frame clock and count, drawn or skipped, and the screenshot of --shot.
void frame_done(EditorRun& run) {
    double t = now();
    // Measured from the end of one frame to the end of the next, so time spent idle in app_run
    // counts too.
    rt::put(keys::frame_ms, (t - run.prev_time) * 1000);
    run.frames++;
    // The count has already gone up, so shot_frame 1 means the first frame and 0 means no shot.
    // Setting quit ends the loop after this frame.
    if (run.start.shot_frame > 0 && run.start.shot_frame == run.frames) {
        rt::plat_screenshot(get_text(keys::shot_name, "veskdev"));
        rt::put(keys::quit, 1.0);
    }
    run.prev_time = t;
    frame_rest_mark(run.rest);
}

}  // namespace

// The order carries the start: the root is found before the font is looked up under it, defaults
// are written before settings_load so that saved values win, and the options come after both.
void app_start(EditorRun& run) {
    std::vector<std::string> args = program_args();
    WindowSize size = size_pass(args);
    open_window(size.w, size.h);
    find_app_root();
    double font = load_font(rt::p_join(get_text(keys::app_root, "."), "assets/font.ttf"));
    // A negative handle means the font did not load; the other two paths are relative to the
    // working directory.
    if (font < 0) font = load_font("assets/font.ttf");
    if (font < 0) font = load_font("../assets/font.ttf");
    rt::put(keys::font, font);
    set_defaults();
    rt::list_clear(keys::recent);
    settings_load();
    rt::sc_new(rt::text("Untitled"), rt::text("3d"));
    view_reset_camera();
    option_pass(args, run.start);
    if (!run.start.failure.empty() && start_failure_report) start_failure_report(run.start.failure);
    open_last_project(run);
    if (!run.start.opened) {
        new_scene("3d");
        // The blank scene starts out with no unsaved changes.
        rt::put(keys::dirty, 0.0);
        // A file named on the command line that did not open says why, not the welcome.
        status(run.start.failure.empty() ? "Welcome to VeskDev - File > New Project to begin" : run.start.failure);
    }
    std::string scene_failure = start_automation();
    if (!scene_failure.empty() && start_failure_report) start_failure_report(scene_failure);
    // Taken last, so the first frame's time leaves out the start.
    run.prev_time = now();
    run.frames = 0;
}

bool app_running() { return window_is_open() && rt::get(keys::quit) < 0.5; }

void app_frame(EditorRun& run) {
    // The frame's input first: after the last frame nothing more is taken, so what was
    // typed after Ctrl+Q stays for the console.
    input_frame();
    bool untouched = frame_rest_untouched(run.rest);
    rt::put(keys::frame, run.frames);
    // frame_done raises the count before it compares, so the frame to be captured is the one that
    // begins with the count one lower: for shot_frame 5, while frames is 4.
    bool shot_next = run.start.shot_frame > 0 && run.start.shot_frame == run.frames + 1;
    if (frame_rest_begin(run.rest, untouched, shot_next)) {
        // A skipped frame still goes through frame_done, so the count and the clock move on as if
        // it had been drawn.
        present_unchanged();
        frame_done(run);
        return;
    }
    pen_theme(rt::get(keys::theme_black) > 0.5);
    rt::u_begin();
    // Taken once, before anything is drawn, and used again for the keyboard below. A key that
    // closes a dialog during this frame therefore doesn't also act as an editor shortcut.
    bool blocked = rt::get(keys::menu_open) >= 0 || rt::get(keys::ctx_open) > 0.5 ||
                   !get_text(keys::modal).empty() || !get_text(keys::cb_open).empty();
    rt::put(keys::blk, blocked ? 1.0 : 0.0);
    app_tick();
    draw_frame();
    // An open menu or combo box doesn't count here, so blk stays 0 for the menu bar while one of
    // its own menus is open.
    bool dialog = rt::get(keys::ctx_open) > 0.5 || !get_text(keys::modal).empty();
    rt::put(keys::blk, dialog ? 1.0 : 0.0);
    menu_bar();
    draw_floating();
    rt::put(keys::blk, 0.0);
    std::string command = menu_overlay();
    if (!command.empty()) do_action(command);
    modal_overlay();
    ctx_overlay();
    rt::combo_overlay();
    if (!blocked) keyboard();
    autosave_tick();
    rt::u_end();
    present();
    frame_rest_end(run.rest);
    frame_done(run);
}

void set_start_failure_report(void (*report)(std::string_view why)) { start_failure_report = report; }

double app_main(std::string_view) {
    EditorRun run;
    return app_run(run);
}

double app_run(EditorRun& run) {
    // Set before app_start; app_main and other callers need not do it.
    run.rest.on = true;
    app_start(run);
    while (app_running()) {
        app_frame(run);
        if (run.rest.rested) board::board_idle();  // until the next tick or input
    }
    return settings_save();
}

// Moves the timeline on by one step, but only while it plays and `playing` is off.
void app_tick() {
    double step = rt::get(keys::dt);
    if (!(rt::get(keys::tl_playing) > 0.5 && rt::get(keys::playing) < 0.5)) return;
    double t = rt::get(keys::tl_t) + step;
    // A scene without a length counts as 10, and the length is kept at 0.1 or more. At length 10,
    // a time of 10.02 wraps to 0.02 when looping; otherwise it stops at 10.
    double length = rt::max(0.1, rt::to_num(rt::sc_get("len", rt::num(10))));
    if (t > length) {
        if (rt::get(keys::tl_loop) > 0.5) {
            // Subtracting keeps the overshoot, so the loop doesn't lose time at the seam.
            t -= length;
        } else {
            rt::put(keys::tl_playing, 0.0);
            t = length;
        }
    }
    rt::put(keys::tl_t, t);
}

// There are no user scripts here: the list is empty, and user_script ignores its arguments and
// returns 0.
Value user_scripts() { return list_new(); }

double user_script(const Value&, const Value&, double, double, const Value&) { return 0; }

}  // namespace editor
