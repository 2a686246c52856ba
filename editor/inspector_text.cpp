// The inspector's blocks of text and HUD nodes: 3-D text, label, button, image, panel
// and bar.
#include <string>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/inspector_rows.h"
#include "editor/menus.h"
#include "editor/prop_fields.h"
#include "editor/undo.h"
#include "rt/core.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"
#include "rt/value.h"

using namespace runtime;

namespace editor::insp {

namespace {

// The font name option of labels and buttons: written as typed, without a checkpoint.
void font_box(double x, double c, double w, double row) {
    row_label(x, c, "Font");
    Value f = rt::nd_ex(row, "font", rt::empty_text());
    // The node's id is part of the box id, so selecting another node gives a different text field
    // instead of reusing the one being typed in.
    std::string box = "insp_font" + rt::display(rt::nd_id(row));
    Value typed = rt::u_textfield(box, x + 46, c, w - 46, 24, f);
    // Runs on every draw, so an unchanged value must leave here, or just showing the row would
    // write the option and mark the scene dirty.
    if (rt::eq(typed, f)) return;
    rt::nd_ex_set(row, "font", typed);
    mark_dirty();
}

}  // namespace

// Draws the shared rows, then branches by kind. It returns the y below its last row: T + 60 for
// text3d, T + 180 for a button and T + 116 for the rest.
double text_block(double x, double T, double w, double row, std::string_view kind) {
    double half = half_of(w);
    prop_text("Text", x, T, w - 54, row, "txt");
    if (rt::u_button("insp_txt_big", x + w - 50, T, 50, 24, "Edit", 0)) {
        // The dialog call passes a title, a target and the current text but no column, so the
        // column name is stored beside it before the dialog opens.
        put_text(keys::insp_field, "txt");
        modal_text("Text", "node_field", rt::display(rt::nd_get(row, "txt")));
    }
    if (kind == "text3d") {
        prop_num("Size", x, T + 30, half, row, "a", 0.1, 400, 0.1, "");
        return T + 60;
    }
    prop_num("Font", x, T + 30, half, row, "a", 0.1, 400, 0.1, "int");
    // From here c is the running y. The button branch moves it by 90 for its action, hint and
    // style rows, the other by 26 for the Blink row, and the font box follows directly.
    double c = T + 60;
    if (kind == "button") {
        prop_text("Action", x, c, w, row, "scr", "pa_");  // the SCRIPT row edits scr too
        hint(x, c + 30, w, 10,
             "goto:scene  cutscene:scene  back  quit  host:7777  join:ip:port  vol:0.1  toggle:k  set:k=v  call:hook");
        bool text_row = rt::display(rt::nd_ex(row, "style", rt::empty_text())) == "text";
        // Any stored style other than "text", or none at all, shows as the first entry. A negative
        // result leaves the node untouched.
        double k = choice("insp_bstyle", x, c + 60, w, "Style", {"framed (hatched box)", "text row with ink cursor"},
                          text_row ? 1 : 0);
        if (k >= 0) {
            // The checkpoint comes before the write, so undo returns to the old style. The framed
            // style is stored as empty text, which reads back the same as an absent option.
            undo_push();
            rt::nd_ex_set(row, "style", rt::text(k > 0.5 ? "text" : ""));
        }
        c += 90;
    } else {
        option_check("insp_blink", x, c, "Blink", row, "blink", "0", "");
        c += 26;
    }
    font_box(x, c, w, row);
    return c + 30;
}

double image_block(double x, double T, double w, double row) {
    file_row("File", x, T, w, row, "src", "png,jpg,jpeg,bmp", "Image file");
    return T + 30;
}

double panel_block(double x, double T, double w, double row) {
    prop_num("Alpha", x, T, half_of(w), row, "a", 0, 1, 0.005, "");
    return T + 30;
}

double bar_block(double x, double T, double w, double row) {
    double half = half_of(w);
    prop_num("Val", x, T, half, row, "a", 0, 100000, 0.5, "");
    // The lower bound of 0.001 keeps Max above zero, while Val may be zero. The two rows have
    // separate limits, so Val can be set higher than Max.
    prop_num("Max", x + half, T, half, row, "b", 0.001, 100000, 0.5, "");
    hint(x, T + 30, w, 10, "Tag `health` / `score` binds the bar (or a label's {}) to game_var of that name.");
    return T + 60;
}

}  // namespace editor::insp
