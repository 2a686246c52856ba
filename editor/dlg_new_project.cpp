/*
 * Runs the New Project form frame by frame: each widget is given the value held in the store and
 * its result goes back there, so the form can close for the folder picker and be drawn again with
 * the same entries. Create closes the dialog and then runs "project.create", which works from
 * those keys.
 */
#include "editor/dlg_new_project.h"

#include <cmath>
#include <string>

#include "editor/commands.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/modal.h"
#include "editor/picker.h"
#include "editor/templates.h"
#include "rt/core.h"
#include "rt/input_source.h"
#include "rt/rt_data.h"
#include "rt/store.h"
#include "rt/theme.h"

namespace editor {

namespace {

constexpr double kAccent = rt::theme::accent;

void label(double wx, double row, std::string_view text) { rt::g_text(wx + 16, row + 6, 12, rt::theme::muted_text, text); }

// The list is built in kTemplateLabels order, so the number stored in np_tpl is an index into that
// table.
rt::Value template_labels() {
    rt::Value items = rt::list_new();
    for (std::string_view l : kTemplateLabels) items = rt::list_append(items, rt::text(l));
    return items;
}

// A whole number of pixels in lo..hi, stored when the field gives a new value.
void size_field(std::string_view key, double x, double y, double dflt, double lo, double hi) {
    double v = rt::get(key, dflt);
    double got = rt::u_dragval(key, x, y, 80, 26, v, lo, hi, 2, rt::display(rt::num(v)));
    // Drags can give fractions, so 1280.7 is stored as 1280. An untouched field stores nothing,
    // and its default is then known only to this call.
    if (rt::u_has(got)) rt::put(key, std::floor(got));
}

}  // namespace

void newproject_dialog() {
    win_begin("New Project", 560, 330);
    double wx = rt::get(keys::wx), wy = rt::get(keys::wy);

    label(wx, wy + 8, "Name");
    std::string name = rt::u_textfield("np_name", wx + 110, wy + 8, 300, 26, get_text(keys::np_name, "MyGame"));
    // Stored in every frame, so the default name reaches the store even when nobody types.
    put_text(keys::np_name, name);
    // The name has the keyboard once per "project.new", not again after a folder pick.
    if (get_text(keys::focus).empty() && rt::get(keys::np_first) < 0.5) {
        // Focus and the input source's text are set together, so editing starts from the name on
        // show.
        put_text(keys::focus, "np_name");
        rt::input_source().text_set(name);
        rt::put(keys::np_first, 1.0);
    }

    label(wx, wy + 42, "Folder");
    rt::g_rrect(wx + 110, wy + 42, 300, 26, 3, rt::theme::edit_field);
    // The fallback, projects under the application root, is only displayed; np_dir is not written
    // here.
    std::string folder = get_text(keys::np_dir, rt::p_join(get_text(keys::app_root, "."), "projects"));
    rt::g_text_fit(wx + 118, wy + 48, 284, 12, rt::theme::text, folder);
    if (rt::u_button("np_pick", wx + 416, wy + 42, 60, 26, "Pick", 0)) {
        // Closed first, so the picker that replaces it stays open.
        modal_close();
        picker_open("folder", "Folder that will hold the project folder", "", "project.new_dir", get_text(keys::np_dir),
                    "");
    }

    label(wx, wy + 76, "Template");
    double tpl = rt::u_combo("np_tpl", wx + 110, wy + 76, 300, 26, template_labels(), rt::get(keys::np_tpl));
    // A negative result means that nothing was picked in this frame.
    if (tpl >= 0) rt::put(keys::np_tpl, tpl);

    label(wx, wy + 110, "Window");
    size_field("np_w", wx + 110, wy + 110, 1280, 320, 3840);
    size_field("np_h", wx + 196, wy + 110, 720, 200, 2160);

    rt::g_text_wrap(wx + 16, wy + 150, 520, 11, rt::theme::muted_text, kNewProjectHelp);

    if (rt::u_button("np_ok", wx + 16, wy + 190, 120, 28, "Create", kAccent)) {
        modal_close();
        do_action("project.create");
    }
    if (rt::u_button("np_cancel", wx + 144, wy + 190, 100, 28, "Cancel", 0)) modal_close();
}

}  // namespace editor
