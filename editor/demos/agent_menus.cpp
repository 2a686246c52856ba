/*
 * Builds the demo's five menu scenes, each by starting a fresh scene, adding panels, labels and
 * buttons, and saving it last. The scenes are linked by the action texts on their buttons, which
 * store values and then go to another scene. Mission select stores the stage path, name and brief;
 * the difficulty screen shows the name and brief and starts the stage through "@stage". The result
 * screens read stored values in the same way, with {$name} placeholders in their labels, so a name
 * changed in one builder must be changed in the others.
 */
#include "editor/demos/agent_menus.h"

#include <string>

#include "base/utf8.h"

#include "editor/demos/agent_music.h"
#include "editor/demos/demo_scene.h"
#include "editor/editor_keys.h"
#include "editor/import/import_nodes.h"
#include "editor/project.h"
#include "editor/scene_files.h"
#include "rt/core.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_keys.h"
#include "rt/store.h"

using rt::num;
using rt::text;

namespace editor {

namespace {

constexpr size_t kNameChars = 18;  // characters, not bytes

double ink() { return rt::c_rgb(54, 36, 18); }
double faded_ink() { return rt::c_rgb(110, 86, 52); }
double button_col() { return rt::c_rgb(60, 50, 30); }

// The anchor is written only when it differs from "tl", leaving such panels with the node's
// default. Column "a" carries the opacity here, while on labels and buttons it carries the text
// size.
double panel(std::string_view name, double x, double y, double w, double h, double alpha, double col,
             std::string_view anc) {
    double row = rt::nd_add(text("panel"), text(name), 0);
    nd_set_each(row, {{"px", num(x)}, {"py", num(y)}, {"w", num(w)}, {"h", num(h)}, {"a", num(alpha)}, {"col", num(col)}});
    if (anc != "tl") rt::nd_set(row, "anc", text(anc));
    return row;
}

struct Mission {
    std::string_view title, brief;
};
// Entry i belongs to scenes/stage(i+1).vscene. Title and brief are pasted into a button action
// whose steps are separated by semicolons, so neither may contain one.
constexpr Mission kMissions[3] = {
    {"1.  Reservoir",
     "Infiltrate the reservoir at dusk. Disable the alarm consoles under the guard towers and reach the extraction "
     "pad below the dam."},
    {"2.  Facility",
     "A research facility. Find the security keycard, destroy the mainframe behind the locked lab door, and get out "
     "at the north end."},
    {"3.  Bunker",
     "A concrete bunker under the hill. Recover the data disk, leave no hostile standing, and reach the extraction "
     "point."},
};

struct Difficulty {
    std::string_view name, text;
};
// The position in this table is the number that the button stores as the difficulty, 0 to 2, so
// reordering the entries changes what each button selects.
constexpr Difficulty kDifficulties[3] = {
    {"Agent", "Fewer objectives. Guards are slow and miss often."},
    {"Special Agent", "Every objective. Guards fight back."},
    {"Elite Agent", "Every objective. Tougher, faster, deadlier guards."},
};

// Used inside file names and placeholder names, so a whole number has to come out bare: 1 must
// give "scenes/stage1.vscene" and "{$done1}", which std::to_string would turn into "1.000000".
std::string n(double v) { return rt::display(num(v)); }

void title() {
    ag_menu_begin("Title");
    // Stage 1 turns slowly behind the menu, seen from its saved camera.
    rt::sc_set("ex", text("bg3d=scenes/stage1.vscene;bgspin=0.04;bgzd=2"));
    panel("Title band", 0, 130, 1280, 150, 0.62, rt::c_rgb(8, 10, 8), "tc");
    panel("Hint band", 0, -50, 1280, 130, 0.62, rt::c_rgb(8, 10, 8), "bc");
    ag_label("VESK AGENT", 0, 150, 1280, 72, rt::c_rgb(240, 230, 200), "tc");
    ag_label("a VeskDev demo in the spirit of the classic console spy shooters", 0, 240, 1280, 18,
             rt::c_rgb(200, 200, 180), "tc");
    // ag_button sets a text size of 16 and no anchor, so the anchor, the style and the larger size
    // are written to the returned row afterwards.
    double start = ag_button("PRESS START", "goto:scenes/select.vscene", 0, -150, 300, rt::c_rgb(230, 220, 190));
    rt::nd_set(start, "anc", text("bc"));
    rt::nd_set(start, "ex", text("style=text;blink=1"));
    rt::nd_set(start, "a", num(22));
    ag_label("mouse look   WASD move   click fire   R reload   Q E / wheel / 1-5 weapons   P pause", 0, -70, 1280, 14,
             rt::c_rgb(160, 160, 150), "bc");
    demo_save("scenes/title.vscene");
}

void select() {
    ag_menu_begin("Mission select");
    ag_folder("MISSION SELECT");
    ag_label("Choose a mission, agent.", 180, 110, 600, 16, faded_ink(), "tl");
    for (int i = 0; i < 3; i++) {
        const Mission& m = kMissions[i];
        // The stores come before the goto because the difficulty screen uses all three values. For
        // the first mission the action starts "store:stage=scenes/stage1.vscene;store:stagename=1.
        // Reservoir;".
        std::string action = "store:stage=scenes/stage" + n(i + 1) + ".vscene;store:stagename=" + std::string(m.title) +
                             ";store:brief=" + std::string(m.brief) + ";goto:scenes/difficulty.vscene";
        // Rows are 140 apart, putting the buttons at y = 170, 310 and 450, above "Back" at 600.
        ag_button(m.title, action, 180, 170 + 140 * i, 300, button_col());
        ag_label(m.brief, 500, 172 + 140 * i, 600, 14, ink(), "tl");
        ag_label("{$done" + n(i + 1) + "}", 500, 228 + 140 * i, 600, 14, rt::c_rgb(30, 110, 40), "tl");
    }
    ag_button("Back", "goto:scenes/title.vscene", 180, 600, 140, button_col());
    demo_save("scenes/select.vscene");
}

void difficulty() {
    ag_menu_begin("Difficulty");
    ag_folder("SELECT DIFFICULTY");
    ag_label("{$stagename}", 180, 110, 800, 30, ink(), "tl");
    ag_label("{$brief}", 180, 160, 900, 15, faded_ink(), "tl");
    for (int i = 0; i < 3; i++) {
        // The difficulty is set before the jump, and "@stage" stands for the path stored by
        // mission select, so one set of buttons serves all three stages.
        ag_button(kDifficulties[i].name, "set:difficulty=" + n(i) + ";goto:@stage", 180, 250 + 90 * i, 300,
                  button_col());
        ag_label(kDifficulties[i].text, 500, 260 + 90 * i, 600, 14, ink(), "tl");
    }
    ag_button("Back", "goto:scenes/select.vscene", 180, 600, 140, button_col());
    demo_save("scenes/difficulty.vscene");
}

// The head both result screens share: the folder, the verdict and the mission.
void result_head(std::string_view name, std::string_view verdict, double col) {
    // The name also picks the music: ag_menu_music compares it exactly with "Mission complete" and
    // "Mission failed", so rewording it would bring in the quiet track instead.
    ag_menu_begin(name);
    ag_folder("MISSION STATUS");
    ag_label(verdict, 180, 120, 900, 40, col, "tl");
    ag_label("{$stagename}   /   {$diff}", 180, 180, 900, 18, ink(), "tl");
}

void complete() {
    result_head("Mission complete", "MISSION COMPLETE", rt::c_rgb(30, 100, 40));
    ag_label("Time  {$time}", 180, 250, 500, 20, ink(), "tl");
    ag_label("Accuracy  {$acc}   ({$shots} shots)", 180, 290, 600, 20, ink(), "tl");
    ag_label("Kills  {$kills}     Headshots  {$heads}", 180, 330, 600, 20, ink(), "tl");
    ag_button("Continue", "goto:scenes/select.vscene", 180, 560, 220, button_col());
    demo_save("scenes/complete.vscene");
}

bool failed() {
    result_head("Mission failed", "MISSION FAILED", rt::c_rgb(160, 30, 30));
    ag_label("{$fail}", 180, 240, 900, 20, ink(), "tl");
    // Goes straight back to the stored stage without passing through the difficulty screen, so
    // this action leaves the stored difficulty as it was.
    ag_button("Retry", "goto:@stage", 180, 500, 220, button_col());
    ag_button("Mission select", "goto:scenes/select.vscene", 180, 560, 220, button_col());
    return demo_save("scenes/failed.vscene");
}

}  // namespace

void ag_menu_begin(std::string_view name) {
    // Comes first because the settings below belong to the scene it begins.
    demo_scene_begin(name, "2d");
    rt::sc_set("bg", num(rt::c_rgb(16, 18, 14)));
    rt::sc_set("music", text(ag_menu_music(name)));
}

double ag_label(std::string_view txt, double x, double y, double w, double size, double col, std::string_view anc) {
    double row = rt::nd_add(text("label"), text("Text"), 0);
    nd_set_each(row, {{"txt", text(txt)}, {"px", num(x)}, {"py", num(y)}, {"w", num(w)}, {"h", num(size + 8)},
                      {"a", num(size)}, {"col", num(col)}, {"anc", text(anc)}});
    // The cut is made at a byte offset found by counting characters, so a multi-byte character is
    // not split. "Choose a mission, agent." becomes "Choose a mission, ", with its trailing space.
    rt::nd_set(row, "name", text(txt.substr(0, base::utf8_offset(txt, kNameChars))));
    return row;
}

// Height and text size are fixed at 38 and 16, so a caller that wants another look changes the
// returned row. The action goes into "scr" as it is given.
double ag_button(std::string_view txt, std::string_view action, double x, double y, double w, double col) {
    double row = rt::nd_add(text("button"), text(txt), 0);
    nd_set_each(row, {{"txt", text(txt)}, {"scr", text(action)}, {"px", num(x)}, {"py", num(y)}, {"w", num(w)},
                      {"h", num(38)}, {"a", num(16)}, {"col", num(col)}});
    return row;
}

double ag_folder(std::string_view title_text) {
    double row = panel("Folder", 140, 70, 1000, 590, 1, rt::c_rgb(196, 172, 122), "tl");
    // The tab runs from y = 40 to 76 and the folder starts at 70, so the two overlap by 6 and show
    // no gap.
    panel("Folder tab", 160, 40, 260, 36, 1, rt::c_rgb(186, 162, 112), "tl");
    ag_label(title_text, 176, 46, 240, 18, rt::c_rgb(60, 40, 20), "tl");
    ag_label("TOP SECRET", -170, 96, 220, 22, rt::c_rgb(170, 30, 30), "tr");
    return row;
}

bool ag_menus() {
    title();
    select();
    difficulty();
    complete();
    return failed();
}

}  // namespace editor
