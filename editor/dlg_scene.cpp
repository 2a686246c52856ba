/*
 * Draws the Scene Settings form and edits the open scene directly: each row reads its field with a
 * default, shows it, and on a change writes it back and sets the dirty flag through changed. Text,
 * drag and picker rows share helpers, while the kind, the background, the ambient level and the
 * fog have code of their own. The dialog opens no window itself, so keys::wx and keys::wy must
 * already hold the window's origin.
 */
#include "editor/dlg_scene.h"

#include <cmath>
#include <string>
#include <string_view>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "rt/core.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"
#include "runtime/value.h"

namespace editor {

namespace {

using runtime::Value;
using rt::text;

constexpr double kAccent = rt::theme::accent, kSlider = rt::theme::accent;
// The order must match the combo entries in scene_settings_dialog, because the picked index is
// used directly in this table.
constexpr std::string_view kKinds[] = {"3d", "2d", "cutscene"};

void changed() { rt::put(keys::dirty.name, 1.0); }

// A missing field reads as empty text here and as dflt in field_num; neither call writes the
// default into the scene.
std::string field_text(std::string_view field) { return rt::display(rt::sc_get(field, text(""))); }
double field_num(std::string_view field, double dflt) { return rt::to_number(rt::sc_get(field, rt::num(dflt))); }

// Keeps one decimal in the stored value: 12.34 becomes 123.4, rounds to 123 and gives 12.3.
double round1(double v) { return std::round(v * 10) / 10; }

void label(double wx, double y, std::string_view s) { rt::g_text(wx + 16, y + 6, 12, rt::theme::text, s); }

// A text field on a scene field, written only when the text differs.
void text_row(std::string_view id, std::string_view field, double x, double y, double w) {
    // The field is read again in each frame, so a value set elsewhere, such as by a picker
    // command, shows up without any copy to refresh.
    std::string now = field_text(field);
    std::string got = rt::u_textfield(id, x, y, w, 26, now);
    if (got != now) {
        rt::sc_set(field, text(got));
        changed();
    }
}

// A text row with a Pick button that hands the dialog over to the picker.
void pick_row(double wx, double y, std::string_view name, std::string_view field, std::string_view title,
              std::string_view exts, std::string_view command) {
    label(wx, y, name);
    text_row("scn_" + std::string(field), field, wx + 110, y, 300);
    // The widget ids are built from the field name, for example scn_hud and scn_hud_pick, so a
    // field may have only one such row. The chosen path does not come back to this function: the
    // picker is given the name of the command that deals with it.
    if (rt::u_button("scn_" + std::string(field) + "_pick", wx + 416, y, 60, 26, "Pick", 0))
        picker_open("open", title, exts, command, get_text(keys::proj_root), "");
}

void drag_row(std::string_view id, std::string_view field, double x, double y, double dflt, double lo, double hi,
              double step, const std::string& shown, double (*stored)(double)) {
    // The field takes the full stored value while the caller's text is what the user sees. The
    // stored callback rounds the result just before it is written, so dragging and display may use
    // different precision.
    double v = rt::u_dragval(id, x, y, 80, 26, field_num(field, dflt), lo, hi, step, shown);
    if (rt::u_has(v)) {
        rt::sc_set(field, rt::num(stored(v)));
        changed();
    }
}

double floor_num(double v) { return std::floor(v); }

void background_row(double wx, double y) {
    label(wx, y, "Background");
    double bg = field_num("bg", 0);
    // The packed colour is split into channels, and each field rebuilds it from its own new value
    // and the other two as read here. With 30, 72, 158 in the scene, dragging green to 80 writes
    // 30, 80, 158.
    double r = rt::c_r(bg), g = rt::c_g(bg), b = rt::c_b(bg);
    double nr = rt::u_dragval("scn_bgr", wx + 110, y, 54, 26, r, 0, 255, 1, rt::display(rt::num(r)));
    double ng = rt::u_dragval("scn_bgg", wx + 168, y, 54, 26, g, 0, 255, 1, rt::display(rt::num(g)));
    double nb = rt::u_dragval("scn_bgb", wx + 226, y, 54, 26, b, 0, 255, 1, rt::display(rt::num(b)));
    if (rt::u_has(nr)) {
        rt::sc_set("bg", rt::num(rt::c_rgb(nr, g, b)));
        changed();
    }
    if (rt::u_has(ng)) {
        rt::sc_set("bg", rt::num(rt::c_rgb(r, ng, b)));
        changed();
    }
    if (rt::u_has(nb)) {
        rt::sc_set("bg", rt::num(rt::c_rgb(r, g, nb)));
        changed();
    }
    // Read again rather than taken from bg, so the swatch shows a change in the frame it is made.
    rt::g_rect(wx + 290, y + 2, 40, 22, field_num("bg", 0));
    rt::g_frame(wx + 290, y + 2, 40, 22, rt::theme::border);
}

}  // namespace

void scene_settings_dialog() {
    double wx = rt::get(keys::wx), wy = rt::get(keys::wy);
    double y = wy + 6;
    label(wx, y, "Name");
    text_row("scn_name", "name", wx + 110, y, 300);

    y = wy + 40;
    label(wx, y, "Kind");
    const Value names[] = {text("3D scene / level"), text("2D menu / HUD"), text("Cutscene")};
    Value entries = runtime::list_value_new(names, 3);
    std::string kind = rt::display(rt::sc_get("kind", text("3d")));
    // A kind that is not in the table leaves index 0, so the combo shows the 3D entry; the scene
    // keeps its own text until the user picks one.
    double cur = 0;
    for (size_t i = 0; i < std::size(kKinds); i++)
        if (kKinds[i] == kind) cur = static_cast<double>(i);
    double picked = rt::u_combo("scn_kind", wx + 110, y, 200, 26, entries, cur);
    // Negative means no pick, and the upper bound guards the table lookup below.
    if (picked >= 0 && picked < static_cast<double>(std::size(kKinds))) {
        rt::sc_set("kind", text(kKinds[static_cast<size_t>(picked)]));
        changed();
    }

    background_row(wx, wy + 74);

    y = wy + 108;
    label(wx, y, "Timeline");
    // The defaults 10 and 30 are repeated in the drag_row calls; change both places together, or
    // the shown text and the drag's start value will differ for a scene without these fields.
    double len = field_num("len", 10), fps = field_num("fps", 30);
    drag_row("scn_len", "len", wx + 110, y, 10, 0.5, 3600, 0.05, rt::display(rt::fmt1(len)) + " s", round1);
    drag_row("scn_fps", "fps", wx + 196, y, 30, 1, 120, 0.2, rt::display(rt::num(std::floor(fps))) + " fps",
             floor_num);

    y = wy + 142;
    label(wx, y, "Ambient");
    double amb = rt::u_hslider("scn_amb", wx + 110, y + 2, 200, 22, field_num("amb", 0.25), 0, 1, kSlider);
    if (rt::u_has(amb)) {
        rt::sc_set("amb", rt::num(amb));
        changed();
    }
    // The field is read once more so that the number follows the slider without a frame's delay.
    rt::g_text(wx + 320, y + 6, 12, rt::theme::text, rt::display(rt::fmt2(field_num("amb", 0.25))));

    pick_row(wx, wy + 176, "HUD scene", "hud", "HUD scene (2D) drawn over this scene", "vscene", "scene.set_hud");
    pick_row(wx, wy + 210, "Next scene", "next", "Scene to load when this one ends", "vscene", "scene.set_next");
    pick_row(wx, wy + 244, "Music", "music", "Background music", "wav,ogg,mp3,flac", "scene.set_music");

    y = wy + 278;
    label(wx, y, "Fog r,g,b,near,far");
    // Fog goes through sc_ex and sc_ex_set instead of sc_get and sc_set, so text_row cannot serve
    // it. The text is stored as typed; its five numbers are not parsed or checked here.
    std::string fog = rt::display(rt::sc_ex("fog", text("")));
    std::string got = rt::u_textfield("scn_fog", wx + 150, y, 260, 26, fog);
    if (got != fog) {
        rt::sc_ex_set("fog", text(got));
        changed();
    }
    rt::g_text(wx + 416, y + 6, 11, rt::theme::muted_text, "e.g. 30,72,158,8,34");

    y = wy + 312;
    label(wx, y, "Gravity / floor");
    drag_row("scn_grav", "grav", wx + 110, y, 9, 0, 60, 0.05, rt::display(rt::fmt1(field_num("grav", 9))), round1);
    drag_row("scn_floor", "floor", wx + 196, y, 0, -1000, 1000, 0.05, rt::display(rt::fmt1(field_num("floor", 0))),
             round1);

    if (rt::u_button("scn_ok", wx + 16, wy + 352, 100, 26, "Close", kAccent)) modal_close();
}

}  // namespace editor
