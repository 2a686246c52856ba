/*
 * Draws the Settings form from the store and writes changes straight back to it, so a new value is
 * in force before the dialog closes. A table drives the switches, and the number fields and the
 * vesk.exe path are laid out by hand. The Close button is the one place here that calls
 * settings_save.
 */
#include "editor/dlg_settings.h"

#include <cmath>
#include <string_view>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/settings.h"
#include "rt/core.h"
#include "rt/ds.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"

namespace editor {

namespace {

constexpr double kAccent = rt::theme::accent;

// One row of the switch list: colour is a category name for ds_col, and an empty tip is passed on
// as it is.
struct Switch {
    std::string_view id;
    rt::NumKey key;
    std::string_view label, colour, tip;
};
constexpr Switch kSwitches[] = {
    {"set_native", keys::native_dialogs, "Native file dialogs", "ctl",
     "Use the system Open / Save dialogs instead of the built-in picker"},
    {"set_black", keys::theme_black, "Black theme", "mod", "Near-black chrome (VeskStation's Black scheme)"},
    {"set_loadlast", keys::load_last, "Open the last project at start", "bind", ""},
    {"set_sounds", keys::ui_sounds, "Interface sounds", "asm", ""},
};

// Keeps two decimals: 0.256 becomes 25.6, rounds to 26 and gives 0.26.
double round2(double v) { return std::round(v * 100) / 100; }

}  // namespace

void settings_dialog() {
    double wx = rt::get(keys::wx), wy = rt::get(keys::wy), x0 = wx + 16;
    rt::ds_word(x0, wy + 4, 11, "EDITOR", rt::ds_col("call"), true);
    double y = wy + 36;
    for (const Switch& s : kSwitches) {
        bool on = rt::flag(s.key);
        double r = rt::ds_switch(s.id, x0, y, 16, s.label, on, rt::ds_col(s.colour), s.tip);
        // A negative result means no click; otherwise it is the new state.
        if (r >= 0) rt::put(s.key, r);
        // Four rows from wy + 36 end at wy + 148. The VIEWPORT heading is fixed at wy + 156, so a
        // fifth switch needs everything below moved down.
        y += 28;
    }
    rt::ds_word(x0, wy + 156, 11, "VIEWPORT", rt::ds_col("func"), true);

    y = wy + 184;
    rt::g_text(x0, y + 5, 12, rt::theme::text, "Grid step");
    double grid = rt::get(keys::grid_step);
    double v = rt::u_dragval("set_grid", wx + 120, y, 80, 24, grid, 0.1, 10, 0.02, rt::fmt2(grid));
    if (rt::u_has(v)) rt::put(keys::grid_step, round2(v));
    rt::g_text(wx + 220, y + 5, 12, rt::theme::text, "Orbit speed");
    double orbit = rt::get(keys::orbit_speed);
    v = rt::u_dragval("set_orbit", wx + 310, y, 80, 24, orbit, 0.2, 3, 0.01, rt::fmt2(orbit));
    if (rt::u_has(v)) rt::put(keys::orbit_speed, round2(v));

    y = wy + 216;
    rt::g_text(x0, y + 5, 12, rt::theme::text, "Autosave (min)");
    double minutes = rt::get(keys::autosave);
    v = rt::u_dragval("set_autosave", wx + 120, y, 80, 24, minutes, 0, 60, 0.1,
                      rt::display(rt::num(std::floor(minutes))));
    // Whole minutes only, so 5.9 is stored as 5.
    if (rt::u_has(v)) rt::put(keys::autosave, std::floor(v));
    rt::g_text(wx + 220, y + 5, 12, rt::theme::text, "vesk.exe");
    // Written back in each frame, changed or not, unlike the number fields.
    put_text(keys::vesk_exe, rt::u_textfield("set_vesk", wx + 290, y, 210, 24, get_text(keys::vesk_exe)));

    y = wy + 260;
    if (rt::u_button("set_ok", x0, y, 100, 26, "Close", kAccent)) {
        // Saved while the dialog is still open, from the values already in the store.
        settings_save();
        modal_close();
    }
    rt::g_text(wx + 130, y + 7, 11, rt::theme::muted_text, "Settings are kept in settings.txt next to VeskDev.");
}

}  // namespace editor
