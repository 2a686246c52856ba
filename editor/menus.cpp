// The menu bar with its drop-downs, and the modal dialogs. A dialog that is not built
// yet shows its name; Esc closes it, and Enter answers a confirmation with Yes.
#include "editor/menus.h"

#include "editor/commands.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/layout_constants.h"
#include "editor/menu_model.h"
#include "editor/popup.h"
#include "editor/project.h"
#include "rt/core.h"
#include "rt/icons.h"
#include "rt/input_source.h"
#include "rt/raster.h"
#include "rt/rt_data.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

constexpr double kBarText = rt::theme::text, kOpenTitle = rt::theme::selected_text, kBadgeText = rt::theme::menu_badge_text;

// A negative open closes the menu and leaves menu_x as it was; otherwise x becomes the left edge
// of the drop-down. The submenu name is cleared either way, so a submenu of the previous menu
// cannot reappear under the next one.
void menu_set(double open, double x) {
    rt::put(keys::menu_open.name, open);
    if (open >= 0) rt::put(keys::menu_x, x);
    put_text(keys::menu_sub, "");
}

}  // namespace

std::string window_title() {
    std::string title = "VeskDev";
    std::string name = get_text(keys::proj_name);
    if (!name.empty()) title += "  -  " + name;
    std::string scene = rt::display(rt::sc_get("name", rt::text("")));
    if (!scene.empty()) {
        title += "  /  " + scene;
        // The star hangs on the scene having a name: an unnamed scene shows no unsaved mark.
        if (get_flag(keys::dirty.name, 0)) title += " *";
    }
    return title;
}

void menu_bar() {
    double W = rt::raster().surface_w();
    const double bar = layout::kMenuBarH;
    rt::raster().rect(0, 0, W, bar, layout::kBarColour, 1);
    rt::g_hsep(0, bar - 1, W);
    rt::icon_draw("cube", 13, 12, 13, layout::kSplitterColour);
    double open = rt::get(keys::menu_open.name, -1);
    double font = rt::get(keys::font, 0);
    double x = 26;
    MenuRows titles = menu_titles();
    for (size_t k = 0; k < titles.size(); k++) {
        double i = static_cast<double>(k);
        const std::string& t = titles[k];
        double tw = rt::raster().font_width(font, 12, t) + 18;
        bool hot = rt::u_hot(x, 0, tw, bar - 1);
        double c = menu_color(i);
        if (i == open || hot) rt::raster().rrect(x, 2, tw, bar - 5, 3, c, 0.28);
        rt::raster().text(font, x + 9, 5, 12, i == open ? kOpenTitle : c, t);
        if (hot && rt::u_pressed()) {
            if (i == open)
                menu_set(-1, 0);
            else
                menu_set(i, x);
            // Marks this press as spent on a title. menu_overlay does not take a press for a click
            // outside the menu while the mark is set, and clears it at its end.
            rt::put(keys::menu_click_eat, 1.0);
        } else if (hot && open >= 0 && i != open) {
            // With a menu already open, pointing at another title switches to it without a press,
            // so there is no press to mark as spent here.
            menu_set(i, x);
        }
        x += tw + 2;
    }
    std::string title = window_title();
    rt::g_text(W - 10 - rt::g_text_w(12, title), 5, 12, kBarText, title);
    if (get_flag(keys::playing.name, 0)) {
        // The badge spans W - 300 to W - 214, which puts the centre of its text at W - 257.
        rt::raster().rrect(W - 300, 3, 86, 18, 3, layout::kBadgeColour, 1);
        rt::g_text_c(W - 257, 6, 11, kBadgeText, "PLAYING");
    }
}

std::string menu_overlay() {
    double open = rt::get(keys::menu_open.name, -1);
    if (open < 0) return "";
    rt::put(keys::blk.name, 0.0);
    rt::put(keys::popup_hit, 0.0);
    double accent = menu_color(open);
    std::string result = menu_popup(menu_items(open), rt::get(keys::menu_x), layout::kMenuBarH - 2, accent, 0);
    // Read after the first popup has run, so a submenu name written during that call takes effect
    // in the same frame.
    std::string sub = get_text(keys::menu_sub);
    if (!sub.empty()) {
        std::string r = menu_popup(submenu_items(sub), rt::get(keys::menu_sub_x), rt::get(keys::menu_sub_y), accent, 1);
        // A choice in the submenu takes precedence over whatever the parent menu returned.
        if (!r.empty()) result = r;
    }
    // A press closes the menu when nothing was chosen, the bar did not use it, it lies below the
    // bar and no popup reported a hit. popup_hit was zeroed before the popups were drawn, so a hit
    // from an earlier frame does not count.
    if (rt::u_pressed() && result.empty() && rt::get(keys::menu_click_eat) < 0.5 &&
        rt::u_my() >= layout::kMenuBarH && rt::get(keys::popup_hit) < 0.5)
        menu_set(-1, 0);
    if (rt::input_source().key_pressed("escape")) menu_set(-1, 0);
    rt::put(keys::menu_click_eat, 0.0);
    if (!result.empty()) menu_set(-1, 0);
    return result;
}

}  // namespace editor
