/*
 * Draws whichever dialog the modal key names and closes it on Esc or the close box. modal_overlay
 * looks the name up in kDialogs and, when the row has a width, run_dialog draws the window through
 * win_begin before calling the body. win_begin hands the content area to the body through the wx,
 * wy, ww and wh keys, so it has to run first. modal_open and modal_close change just the modal key
 * and the focus; the dialog appears or vanishes when modal_overlay next reads the key.
 */
#include "editor/modal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/clip.h"
#include "editor/dialog_basic.h"
#include "editor/dlg_about.h"
#include "editor/dlg_add.h"
#include "editor/dlg_help.h"
#include "editor/dlg_new_project.h"
#include "editor/dlg_scene.h"
#include "editor/dlg_scripting.h"
#include "editor/dlg_settings.h"
#include "editor/dlg_shortcuts.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/menus.h"
#include "editor/picker.h"
#include "rt/core.h"
#include "rt/icons.h"
#include "rt/input_source.h"
#include "rt/raster.h"
#include "rt/store.h"
#include "rt/theme.h"

using namespace runtime;

namespace editor {

namespace {

constexpr double kBody = rt::theme::panel, kTitleBar = 2434344, kCloseHot = rt::theme::close_hot;

// The dialogs by name, in the order they are tested. A row with a width has its window
// drawn here (title from title_key when that is set, else title) before its body; a
// row without one draws its own window.
struct Dialog {
    std::string_view name;
    rt::TextKey title_key;
    std::string_view title;
    // A width of 0 makes run_dialog skip win_begin, so the height is then unused too.
    double width, height;
    void (*body)();
};
constexpr Dialog kDialogs[] = {
    {"text", keys::text_title, "Rename", 420, 120, text_dialog},
    {"confirm", keys::confirm_title, "Confirm", 420, 140, confirm_dialog},
    {"info", keys::info_title, "Info", 520, 220, info_dialog},
    {"picker", keys::pick_title, "Open", 760, 540, picker_dialog},
    {"settings", {}, "Settings", 520, 360, settings_dialog},
    {"scene", {}, "Scene Settings", 540, 434, scene_settings_dialog},
    {"newproject", {}, "New Project", 0, 0, newproject_dialog},
    {"about", {}, "About VeskDev", 520, 300, about_dialog},
    {"help", {}, "Help", 0, 0, help_dialog},
    {"shortcuts", {}, "Shortcuts", 0, 0, shortcuts_dialog},
    {"scripting", {}, "Scripting Reference", 0, 0, scripting_dialog},
    {"clip", {}, "", 0, 0, modal_clip},
    {"addnode", {}, "Add to Scene", 0, 0, modal_addnode},
};

void run_dialog(const Dialog& d) {
    if (d.width > 0) win_begin(d.title_key.name.empty() ? std::string(d.title) : get_text(d.title_key, d.title),
                               d.width, d.height);
    d.body();
}

}  // namespace

// On a 1280 by 720 surface a 520 by 300 dialog lands at x = 380 and y = 210 - 20 = 190. A dialog
// larger than the surface shrinks to leave 20 px, and y never drops below 4, which keeps the title
// bar and its close box reachable.
void win_begin(std::string_view title, double width, double height) {
    rt::Raster& r = rt::raster();
    double W = r.surface_w(), H = r.surface_h();
    double ww = std::min(width, W - 20), wh = std::min(height, H - 20);
    double x = std::floor((W - ww) * 0.5);
    double y = std::max(4.0, std::floor((H - wh) * 0.5) - 20);
    r.rect(0, 0, W, H, 0, 0.45);
    r.rrect(x + 3, y + 5, ww, wh, 8, 0, 0.5);
    r.rrect(x, y, ww, wh, 7, kBody, 1);
    r.rrect_outline(x, y, ww, wh, 7, rt::theme::border, 1);
    r.rrect(x, y, ww, 26, 7, kTitleBar, 1);
    // Squares off the lower corners of the rounded title bar, from y + 14 down to its bottom edge
    // at y + 26.
    r.rect(x, y + 14, ww, 12, kTitleBar, 1);
    r.text(rt::get(keys::font, 0), x + 12, y + 6, 13, rt::theme::text, title);
    bool hot = rt::u_hot(x + ww - 26, y + 3, 20, 20);
    if (hot) r.rrect(x + ww - 26, y + 3, 20, 20, 4, kCloseHot, 1);
    rt::icon_draw("x", x + ww - 16, y + 13, 10, rt::theme::muted_text);
    // The body still runs in this frame after the close, so a body that acts on input has to check
    // that its dialog is still the open one, as picker_dialog does.
    if (hot && rt::u_pressed()) modal_close();
    r.rect(x, y + 26, ww, 1, rt::theme::separator, 1);
    rt::put(keys::wx, x);
    rt::put(keys::wy, y + 34);
    rt::put(keys::ww, ww);
    rt::put(keys::wh, wh - 34);
}

void modal_overlay() {
    std::string name = get_text(keys::modal);
    if (name.empty()) return;
    // Sampled before the dialog runs: an Esc that closes an open combo box inside the body must
    // not also close the dialog at the end of this function.
    bool combo = !get_text(keys::cb_open).empty();
    rt::put(keys::blk.name, combo || rt::get(keys::ctx_open.name, 0) > 0.5 ? 1.0 : 0.0);
    for (const Dialog& d : kDialogs) {
        if (d.name == name) {
            run_dialog(d);
            break;
        }
    }
    if (rt::input_source().key_pressed("escape") && !combo) modal_close();
}

void modal_open(std::string_view name) {
    put_text(keys::modal, name);
    // Drops the focus of whatever was edited before. A caller that wants a field focused sets it
    // after this call, as picker_open does.
    put_text(keys::focus, "");
}

void modal_close() {
    put_text(keys::modal, "");
    put_text(keys::focus, "");
}

}  // namespace editor
