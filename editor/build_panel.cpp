// The Build & Export tab: the project's settings and actions on the left, a card per
// export target on the right, and a line on the last build.
#include <algorithm>
#include <cmath>
#include <string>

#include "editor/build_export.h"
#include "editor/commands.h"
#include "editor/dock_tools.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/layout_constants.h"
#include "editor/picker.h"
#include "editor/project.h"
#include "editor/undo.h"
#include "rt/core.h"
#include "rt/ds.h"
#include "rt/icons.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

constexpr double kAccent = rt::theme::dock_tab_accent[3];
// The step is the card height plus a gap of 8 between rows of cards.
constexpr double kCardH = 58, kCardStep = 66;

// Each setting edited in this tab reports here. The flag gives the save button its accent until a
// save succeeds.
void changed() { rt::put(keys::proj_dirty, 1.0); }

void label(double x, double y, std::string_view text) { rt::g_text(x, y + 6, 11, rt::theme::text, text); }

// The field returns its text on every frame, so the key is written and the project marked dirty
// only when that text differs from the stored one.
void text_row(const char* id, double x, double y, double w, std::string_view key) {
    std::string before = get_text(key);
    std::string now = rt::u_textfield(id, x, y, w, 24, before);
    if (now != before) {
        put_text(key, now);
        changed();
    }
}

void drag_row(const char* id, double x, double y, double w, const rt::NumKey& key, double lo, double hi, double step,
              std::string_view suffix) {
    double v = rt::get(key);
    // The suffix belongs to the shown text alone; the stored value stays a plain number.
    double got = rt::u_dragval(id, x, y, w, 24, v, lo, hi, step, rt::display(rt::num(v)) + std::string(suffix));
    if (rt::u_has(got)) {
        // Values are stored whole, rounded down, so a dragged 59.5 is kept as 59.
        rt::put(key, std::floor(got));
        changed();
    }
}

void start_combo(double x, double y, double w) {
    Value scenes = rt::get_value(keys::proj_scenes, list_new());
    // If proj_start names none of the scenes, cur stays 0 and the first scene is shown, but
    // proj_start itself changes only on a pick.
    double n = rt::list_len(keys::proj_scenes), cur = 0;
    std::string start = get_text(keys::proj_start);
    for (double i = 0; i < n; i++)
        if (rt::display(rt::list_get(keys::proj_scenes, i)) == start) cur = i;
    Value items = n > 0.5 ? scenes : list_append(list_new(), rt::text("(save a scene first)"));
    double chosen = rt::u_combo("bp_start", x, y, w, 24, items, cur);
    // The test on n keeps a pick of the placeholder line from being looked up in the empty scene
    // list.
    if (chosen >= 0 && n > 0.5) {
        put_text(keys::proj_start, rt::display(rt::list_get(keys::proj_scenes, chosen)));
        changed();
    }
}

// Field widths are worked out so that the right-hand edges meet at x + c - 20. The title starts at
// 70 and is c - 90 wide, the author starts at 214 and is c - 234 wide, and the Pick button starts
// at c - 74 and is 54 wide. Moving a field's start means changing its width by the same amount.
void settings_column(double x, double y, double c) {
    rt::ds_word(x + 12, y + 10, 10, "PROJECT", rt::ds_col("bind"), true);
    label(x + 12, y + 32, "Title");
    text_row("bp_title", x + 70, y + 32, c - 90, keys::proj_title);
    label(x + 12, y + 62, "Window");
    drag_row("bp_w", x + 70, y + 62, 80, keys::proj_w, 320, 3840, 2, "");
    drag_row("bp_h", x + 154, y + 62, 80, keys::proj_h, 200, 2160, 2, "");
    drag_row("bp_fps", x + 238, y + 62, 70, keys::proj_fps, 10, 240, 0.5, " fps");
    label(x + 12, y + 92, "Start");
    start_combo(x + 70, y + 92, c - 90);
    label(x + 12, y + 122, "Version");
    text_row("bp_ver", x + 70, y + 122, 90, keys::proj_version);
    label(x + 170, y + 122, "Author");
    text_row("bp_author", x + 214, y + 122, c - 234, keys::proj_author);
    label(x + 12, y + 152, "Icon");
    text_row("bp_icon", x + 70, y + 152, c - 150, keys::proj_icon);
    // Nothing comes back from this call; the chosen file is left to the "project.set_icon" action
    // named here.
    if (rt::u_button("bp_icon_pick", x + c - 74, y + 152, 54, 24, "Pick", 0))
        picker_open("open", "App icon (svg / png / ico)", "svg,png,ico", "project.set_icon", proj_root(), "");
}

void project_actions(double x, double y, double c) {
    double save_accent = rt::get(keys::proj_dirty) > 0.5 ? kAccent : 0;
    // proj_save_or_say runs only on a click, and the flag is cleared only when it reports success,
    // so a failed save leaves the project marked as changed.
    if (rt::u_button("bp_save", x + 12, y + 186, 110, 26, "Save project", save_accent) && proj_save_or_say()) {
        rt::put(keys::proj_dirty, 0.0);
        status("Project saved");
    }
    if (rt::u_button("bp_gen", x + 128, y + 186, 150, 26, "Generate sources", 0)) do_action("build.gen");
    if (rt::u_button("bp_run", x + 12, y + 218, 110, 26, "Run (vesk run)", kAccent)) {
        // The generated files are rewritten before the start, so that the run does not use those
        // of an earlier state.
        gen_write_all();
        build_run();
    }
    if (rt::u_button("bp_open", x + 128, y + 218, 110, 26, "Open folder", 0)) rt::plat_reveal(rt::text(proj_root()));
    if (rt::u_button("bp_dist", x + 244, y + 218, 90, 26, "Open dist", 0))
        rt::plat_reveal(rt::text(rt::p_join(proj_root(), "dist")));
    rt::g_text_wrap(x + 12, y + 254, c - 24, 10, rt::theme::text,
                    "Generate writes main.vesk (the player + your scenes and scripts), main_os.vesk (VeskOS), Vesk.toml, "
                    "run.bat/.sh and BUILD.md. Run opens run.bat, which starts `vesk run --interp main.vesk`.");
}

// A target name not listed here gets the desktop colour.
double card_colour(std::string_view t) {
    if (t == "rpi" || t == "veskos") return rt::theme::card_os;
    if (t == "web") return rt::theme::card_web;
    return rt::theme::card_desktop;
}

void target_card(std::string_view t, double left, double top, double k) {
    double col = card_colour(t), panel = layout::kPanelColour;
    bool hovered = rt::u_hot(left, top, k, kCardH);
    rt::g_rect(left, top, k, kCardH, rt::c_mix(panel, col, hovered ? 0.1 : 0.04));
    rt::g_frame_a(left, top, k, kCardH, hovered ? col : rt::c_mix(panel, col, 0.5), 0.8);
    rt::ds_brackets(left, top, k, kCardH, hovered ? 10 : 6, col);
    rt::icon_draw(build_target_icon(t), left + 24, top + 29, 22, col);
    rt::g_text(left + 48, top + 9, 13, rt::theme::text, build_target_title(t));
    // The blurb is cut to end at left + k - 102, which is 10 short of the Build button at left + k
    // - 92.
    rt::g_text_fit(left + 48, top + 30, k - 150, 10, rt::theme::text, build_target_blurb(t));
    double bx = left + k - 92, by = top + 16;
    if (rt::u_button("bp_t_" + std::string(t), bx, by, 80, 26, "Build", col)) build_target(t);
    if (rt::u_hot(bx, by, 80, 26)) rt::u_tip(rt::text(build_command(t)));
}

void targets_area(double x, double y, double w, double h, double c) {
    double tx = x + c + 16, tw = w - c - 28;
    rt::ds_word(tx, y + 10, 10, "TARGETS", rt::ds_col("func"), true);
    std::vector<std::string_view> targets = build_targets();
    // Two columns need more than 620 units. For w = 1100 and c = 380, tw is 692 and each card is
    // floor((692 - 10) / 2) = 341 wide; for w = 1000, tw is 592 and one column takes it all.
    double columns = tw > 620 ? 2 : 1;
    double k = std::floor((tw - (columns - 1) * 10) / columns);
    for (size_t i = 0; i < targets.size(); i++) {
        // Cards fill row by row: with two columns, index 3 goes to column 1 of row 1. columns is a
        // double, so the division keeps its fraction until floor.
        double column = std::fmod(static_cast<double>(i), columns), row = std::floor(i / columns);
        target_card(targets[i], tx + column * (k + 10), y + 32 + row * kCardStep, k);
    }
    // The notes start below the last row, a partly filled one included. Six targets in two columns
    // take 3 rows, so ly is y + 32 + 198 + 6 = y + 236; in one column it is y + 434.
    double ly = y + 32 + std::ceil(targets.size() / columns) * kCardStep + 6;
    // The notes give way when the panel is short: the first needs 40 units below ly, the second
    // 70.
    if (!(ly + 40 < y + h)) return;
    // build_last holds a target name, from which both the command and the script's file name are
    // formed again; while it is empty the general hint is shown.
    std::string last = get_text(keys::build_last);
    std::string line =
        last.empty() ? "Build writes build_<target>.bat / .sh next to main.vesk and opens it (Windows runs the script). "
                       "The vesk toolchain must be installed: cargo install --path vesk, or set vesk.exe in Settings."
                     : "Last: " + build_command(last) + "  ->  " + rt::p_join(proj_root(), "build_" + last + ".bat");
    rt::g_text_wrap(tx, ly, tw, 10, rt::theme::text, line);
    if (ly + 70 < y + h)
        rt::g_text_wrap(tx, ly + 28, tw, 10, rt::theme::text,
                        "Pi / VeskOS: these targets compile main_os.vesk against the in-kernel runtime (software "
                        "renderer, no audio yet). veskos/Vesk.toml shows how to bundle the game into the VeskOS Pi "
                        "desktop like VeskStationX.");
}

}  // namespace

void build_panel(double x, double y, double w, double h) {
    rt::g_rect(x, y, w, h, layout::kPanelColour);
    // The settings, actions and cards all work on an open project, so without one the tab stops
    // after offering to create it.
    if (proj_root().empty()) {
        rt::ds_word(x + 12, y + 10, 10, "BUILD & EXPORT", rt::ds_col("func"), true);
        rt::g_text(x + 12, y + 40, 12, rt::theme::text, "Open or create a project to build it.");
        if (rt::u_button("bp_np", x + 12, y + 64, 120, 26, "New Project", kAccent)) do_action("project.new");
        return;
    }
    // The left column takes 42% of the width up to 380: w = 800 gives 336, and from about 905 on
    // it stays at 380. All three parts must get the same c, because the cards start at x + c + 16.
    double c = std::min(380.0, 0.42 * w);
    settings_column(x, y, c);
    project_actions(x, y, c);
    targets_area(x, y, w, h, c);
}

}  // namespace editor
