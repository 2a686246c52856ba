// The Orvane front end: title ("press start"), main menu, level select, multiplayer
// and options, each a 2-D scene of text buttons over a 3-D backdrop.
#include <algorithm>
#include <string>

#include "editor/camera.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/import/import_nodes.h"
#include "editor/import/ov_builders.h"
#include "editor/import/ov_story.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "rt/core.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_keys.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "runtime/unicode.h"

using rt::num;
using rt::text;

namespace editor {

namespace {

// Shared by the four scenes made with ov_menu_scene; the title has a backdrop of its own.
constexpr std::string_view kMenuBackdrop = "scenes/menu_bg.vscene";

// A fresh 2-D scene with nothing to undo back to.
void fresh_2d(std::string_view title) {
    rt::sc_new(text(title), text("2d"));
    rt::list_clear(keys::undo);
    rt::list_clear(keys::redo);
    // The selection is cleared as well, since its ids belong to the scene just replaced.
    rt::list_clear(keys::sel_ids);
    view_reset_camera();
}

void hint_label(std::string_view hint, double py, double size) {
    // Anchored to the bottom centre, so a negative py moves the text up from the lower edge.
    double row = rt::nd_add(text("label"), text("Hint"), 0);
    nd_set_each(row, {{"txt", text(hint)}, {"px", num(0)}, {"py", num(py)}, {"w", num(1280)}, {"a", num(size)},
                      {"anc", text("bc")}, {"col", num(rt::c_rgb(150, 150, 190))}});
}

std::string scene_path(std::string_view file) {
    return rt::p_join(get_text(keys::proj_root, ""), "scenes/" + std::string(file));
}

// Reopens a saved scene to give it its music.
void set_music(std::string_view file, const std::string& music) {
    // Returning when the scene fails to open matters: the save below would otherwise write the
    // music into whichever scene was still open.
    if (music.empty() || !open_scene(scene_path(file))) return;
    rt::sc_set("music", text(music));
    // Saves to the path held by the open scene itself, so it goes back to the file it came from.
    save_scene(rt::display(rt::sc_get("path", text(""))));
}

}  // namespace

double ov_row(std::string_view label, std::string_view action, double i, double y, double size,
              std::string_view font) {
    // The row is returned so that a caller can override these defaults, as the title does. i only
    // picks the palette colour; the position comes from y alone.
    double row = rt::nd_add(text("button"), text(label), 0);
    nd_set_each(row, {{"txt", text(label)}, {"scr", text(action)}, {"px", num(0)}, {"py", num(y)}, {"w", num(520)},
                      {"h", num(size + 14)}, {"a", num(size)}, {"anc", text("tc")}});
    // A none colour mixes as black.
    rt::nd_set(row, "col", num(rt::c_mix(rt::c_pal(i), 0, 0.25)));
    rt::nd_set(row, "ex", text(font.empty() ? "style=text" : "style=text;font=" + std::string(font)));
    return row;
}

// Each entry of rows reads "label|action". The scene starts empty each time, so anything added to
// the file afterwards, such as music, is lost when this runs again for it.
void ov_menu_scene(std::string_view title, std::string_view file, std::string_view backdrop,
                   const std::vector<std::string>& rows, std::string_view hint) {
    fresh_2d(title);
    rt::sc_set("bg", num(rt::c_rgb(2, 2, 9)));
    rt::sc_set("ex", text("bg3d=" + std::string(backdrop)));
    double n = static_cast<double>(rows.size());
    // Centres the rows on a 720 high screen at 46 apart; the 20 is half a row's height of 26 + 14.
    // Seven rows start at 360 - 138 - 20 = 202 and the last is at 478.
    double y0 = 360 - (n - 1) * 46 * 0.5 - 20;
    for (size_t i = 0; i < rows.size(); i++) {
        std::string_view row = rows[i];
        size_t bar = row.find('|');
        // Without a bar, find gives npos and the whole text becomes the label, with an empty
        // action.
        std::string_view label = row.substr(0, bar), action;
        // The action ends at the next bar or at the end of the text, so it cannot contain a bar
        // itself. "quit|quit" gives the label quit and the action quit.
        if (bar != std::string_view::npos) action = row.substr(bar + 1).substr(0, row.substr(bar + 1).find('|'));
        ov_row(label, action, static_cast<double>(i), y0 + 46 * static_cast<double>(i), 26, "");
    }
    if (!hint.empty()) hint_label(hint, -40, 13);
    save_scene(scene_path(file));
}

// Builds and saves the title by hand, then the four plain menus through ov_menu_scene, and adds
// music last, because that step reopens the saved files. order supplies the level list and the
// target of "new game".
void ov_build_menus(std::string_view folder, const std::vector<std::string>& order) {
    fresh_2d("Title");
    rt::sc_set("bg", num(rt::c_rgb(4, 0, 8)));
    rt::sc_set("ex", text("bg3d=scenes/title_bg.vscene"));
    std::string logo = rt::p_join(folder, "image/OrvaneLogo.png");
    // The logo is optional: without the file the title has no image, no keys and no length set.
    if (file_exists_at(logo)) {
        double row = rt::nd_add(text("image"), text("Logo"), 0);
        nd_set_each(row, {{"src", text(logo)}, {"px", num(0)}, {"py", num(150)}, {"w", num(620)}, {"h", num(258)},
                          {"anc", text("tc")}});
        double id = rt::to_num(rt::list_get(rt::nk("id"), row));
        // The logo sinks by 12 and returns to 150 at t 4, which is also the scene's length, so a
        // repeat would start where the last one ended.
        rt::key_add(id, "py", 0, 150, text("linear"));
        rt::key_add(id, "py", 2, 162, text("sine_in_out"));
        rt::key_add(id, "py", 4, 150, text("sine_in_out"));
        rt::sc_set("len", num(4));
    }
    double start = ov_row("press start", "goto:scenes/menu.vscene", 7, -120, 22, "Daemon");
    // ov_row anchors to the top, but the -120 counts from the bottom, so the anchor has to change.
    // ex is replaced as a whole, which is why style and font are repeated beside blink.
    nd_set_each(start, {{"anc", text("bc")}, {"col", num(rt::c_rgb(230, 230, 255))},
                        {"ex", text("style=text;font=Daemon;blink=1")}});
    double sub = rt::nd_add(text("label"), text("Subtitle"), 0);
    nd_set_each(sub, {{"txt", text("A spiritual 3D adventure in the orva realm  -  VeskDev edition")}, {"px", num(0)},
                      {"py", num(-60)}, {"w", num(1280)}, {"a", num(13)}, {"anc", text("bc")},
                      {"col", num(rt::c_rgb(150, 150, 190))}});
    save_scene(rt::p_join(proj_root(), "scenes/title.vscene"));

    // With no story scene at all, "new game" walks into the hub.
    std::string first_scene = "scenes/hub.vscene";
    // "intro" wins wherever it stands in the order; otherwise the first scene is taken.
    if (std::find(order.begin(), order.end(), "intro") != order.end()) first_scene = "scenes/intro.vscene";
    else if (!order.empty()) first_scene = "scenes/" + order.front() + ".vscene";
    // "," not ";": the action separator would cut the message and run its rest.
    ov_menu_scene("Main menu", "menu.vscene", kMenuBackdrop,
                  {"load game|say:Saved games stay in the original (run_original.bat), the VeskDev edition starts "
                   "from the Level select",
                   "new game|goto:" + first_scene, "level select|goto:scenes/levels.vscene",
                   "multiplayer|goto:scenes/multiplayer.vscene", "options|goto:scenes/options.vscene",
                   "language|lang", "quit|quit"},
                  "arrows / W S choose   enter / space select   esc back   -   Main_Menu.wav plays in the original");
    // The hub comes first, then the scenes in story order, then the way back. The bonus is listed
    // too, although the chain of cutscenes passes over it.
    std::vector<std::string> levels = {"hub cathedral (walk)|goto:scenes/hub.vscene"};
    for (const std::string& id : order)
        levels.push_back(runtime::uni_to_lower(ov_title(id)) + "|goto:scenes/" + id + ".vscene");
    // Added after the loop so that it stays the last row whatever the number of scenes.
    levels.push_back("back|back");
    ov_menu_scene("Level select", "levels.vscene", kMenuBackdrop, levels,
                  "the procedural levels between the chapters live in the original game");
    ov_menu_scene("Multiplayer", "multiplayer.vscene", kMenuBackdrop,
                  {"host a game (port 7777)|host:7777", "join 127.0.0.1|join:127.0.0.1:7777", "back|back"},
                  "co-op shares the orb's position with one friend (desktop runtime, TCP)");
    ov_menu_scene("Options", "options.vscene", kMenuBackdrop,
                  {"music volume +|vol:0.1", "music volume -|vol:-0.1", "subtitles on / off|toggle:subtitles",
                   "language|lang", "back|back"},
                  "");
    // The music is set only now, when the scenes are on disk. An empty name leaves the scene as it
    // was saved.
    set_music("menu.vscene", ov_music_file(folder, "Main_Menu"));
    std::string title_music = ov_music_file(folder, "Orvane");
    // The title prefers its own track and falls back to the menu's; if both are absent it stays
    // silent.
    if (title_music.empty()) title_music = ov_music_file(folder, "Main_Menu");
    set_music("title.vscene", title_music);
}

}  // namespace editor
