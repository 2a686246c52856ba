// What the inspector shows with nothing selected: the scene, the project, and buttons
// into the dialogs that change them.
#include <string>

#include "editor/commands.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/inspector.h"
#include "editor/menus.h"
#include "editor/project.h"
#include "rt/core.h"
#include "rt/ds.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

using rt::num;
using rt::text;

// Passed as the colour argument of the buttons that open Scene Settings and New Project, while the
// other buttons here pass 0.
constexpr double kAccent = rt::theme::accent;  // accent buttons: blue, so the toolkit's "call" accent

// Turns one scene field into display text. The fallback goes to sc_get as a runtime value, so text
// and other stored kinds take the same path.
std::string scene_text(std::string_view field, std::string_view dflt) {
    return rt::display(rt::sc_get(field, text(dflt)));
}

}  // namespace

// Stacks the rows by fixed offsets from y. Two parts vary in height, the optional HUD and Next
// rows and the project block, so t and then b carry the position on to whatever follows them.
void inspector_scene_summary(double x, double y, double w) {
    rt::ds_word(x, y + 6, 11, "SCENE", rt::ds_col("call"), false);
    std::string path = scene_text("path", "");
    rt::u_kv(x, y + 30, w, "Name", scene_text("name", ""));
    rt::u_kv(x, y + 48, w, "Kind", scene_text("kind", "3d"));
    rt::u_kv(x, y + 66, w, "File", path.empty() ? "(unsaved)" : rt::p_base(path));
    rt::u_kv(x, y + 84, w, "Nodes", rt::display(num(rt::nd_count())));
    // The fallbacks are a length of 10 at 30 fps, so a scene that stores neither still shows a
    // full Timeline row.
    rt::u_kv(x, y + 102, w, "Timeline",
             rt::display(rt::fmt1(rt::to_num(rt::sc_get("len", num(10))))) + " s @ " +
                 rt::display(rt::sc_get("fps", num(30))) + " fps");
    rt::u_kv(x, y + 120, w, "Keys / clips",
             rt::display(num(rt::key_count())) + " / " + rt::display(num(rt::clip_count())));
    // Starts one 18-pixel step below the row at y + 120, and grows only for rows that are shown.
    // With neither HUD nor Next the buttons sit at y + 148, with both at y + 184.
    double t = y + 138;
    for (std::string_view f : {"hud", "next"}) {
        std::string v = scene_text(f, "");
        if (v.empty()) continue;
        rt::u_kv(x, t, w, f == "hud" ? "HUD" : "Next", v);
        t += 18;
    }
    if (rt::u_button("insp_scn", x, t + 10, 120, 24, "Scene Settings", kAccent)) modal_open("scene");
    if (rt::u_button("insp_addn", x + 126, t + 10, 80, 24, "+ Add", 0)) modal_open("addnode");

    rt::ds_word(x, t + 50, 11, "PROJECT", rt::ds_col("bind"), false);
    // Both branches must set b to the top of their button. The closing hint at b + 40 then clears
    // the 24-pixel button by 16, whichever branch ran.
    double p = t + 74, b;
    // An empty root counts as no project open, and then none of the project keys is read.
    if (proj_root().empty()) {
        rt::g_text_wrap(x, p, w, 11, rt::theme::muted_text, "No project open. File > New Project, or Open Project.");
        if (rt::u_button("insp_np", x, p + 30, 120, 24, "New Project", kAccent)) do_action("project.new");
        b = p + 30;
    } else {
        rt::u_kv(x, p, w, "Name", get_text(keys::proj_name));
        rt::u_kv(x, p + 18, w, "Start", get_text(keys::proj_start));
        rt::u_kv(x, p + 36, w, "Scenes", rt::display(num(rt::list_len(keys::proj_scenes))));
        rt::u_kv(x, p + 54, w, "Window",
                 rt::display(rt::get_value(keys::proj_w, num(1280))) + "x" + rt::display(rt::get_value(keys::proj_h, num(720))));
        if (rt::u_button("insp_build", x, p + 78, 120, 24, "Build & Export", 0)) do_action("build.panel");
        b = p + 78;
    }
    rt::g_text_wrap(x, b + 40, w, 11, rt::theme::muted_text,
                    "Click a node in the viewport or the Hierarchy to edit it. Right-drag orbits, middle-drag pans, "
                    "wheel zooms.");
}

}  // namespace editor
