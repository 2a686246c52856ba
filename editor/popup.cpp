/*
 * Draws one menu list and hit-tests it in the same call: measure the rows, fit the box into the
 * window, apply the wheel, then draw each visible row and note a press on it. Between frames only
 * the scroll offset is kept, in a key per level. Hovering writes the submenu keys and popup_hit
 * for code outside to act on.
 */
#include "editor/popup.h"

#include <algorithm>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "rt/core.h"
#include "rt/icons.h"
#include "rt/raster.h"
#include "rt/store.h"
#include "rt/theme.h"

namespace editor {

namespace {

constexpr double kBody = rt::theme::list_background, kFrame = rt::theme::border, kMuted = rt::theme::muted_text;

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

std::string menu_popup(const MenuRows& rows, double x, double y, double accent, double level) {
    double widest = 250;
    // The 8 px are 4 above the first row and 4 below the last.
    double h = 8;
    for (const std::string& r : rows) {
        h += menu_item_h(r);
        if (r == "-") continue;
        widest = std::max(widest, rt::g_text_w(12, menu_field(r, 0)) + rt::g_text_w(11, menu_field(r, 2)) + 70);
    }
    double w = std::min(widest, 420.0);
    double W = rt::raster().surface_w(), H = rt::raster().surface_h();
    if (x + w > W) x = W - w - 2;
    double vh = std::min(h, H - 8);
    // A list of 700 px in a 600 px window gets vh 592, and one asked for at y 100 moves up to 6.
    if (y + vh > H - 2) y = H - vh - 2;
    if (y < 2) y = 2;

    std::string key = "popup_off" + rt::display(rt::num(level));
    double off = 0;
    if (h > vh) {
        // Clamped on reading too, since the offset may stem from a longer list at this level.
        off = rt::clampf(rt::get(key, 0), 0, h - vh);
        if (rt::u_in(x, y, w, vh) && rt::u_scroll() != 0) {
            off = rt::clampf(off - rt::u_scroll() * 36, 0, h - vh);
            rt::put(keys::wheel_used, 1.0);
        }
    }
    rt::put(key, off);

    rt::raster().rrect(x + 2, y + 3, w, vh, 6, 0, 0.35);
    rt::g_rrect(x, y, w, vh, 5, kBody);
    rt::g_rframe(x, y, w, vh, 5, kFrame);
    if (rt::u_in(x, y, w, vh)) rt::put(keys::popup_hit, 1.0);

    std::string result;
    rt::u_clip(x, y, w, vh);
    double ry = y + 4 - off;
    for (const std::string& row : rows) {
        double rh = menu_item_h(row);
        if (ry + rh >= y && ry <= y + vh) {
            if (row == "-") {
                rt::g_rect(x + 8, ry + 3, w - 16, 1, rt::theme::separator);
            } else {
                std::string label = menu_field(row, 0), command = menu_field(row, 1);
                std::string shortcut = menu_field(row, 2), icon = menu_field(row, 3);
                // A row cut off by the clip still reaches past the box, so the mouse must also be
                // inside the box vertically.
                bool hot = rt::u_hot(x + 2, ry, w - 4, rh) && rt::u_my() >= y && rt::u_my() < y + vh;
                if (hot) rt::g_rrect_a(x + 3, ry, w - 6, rh, 3, accent, 0.3);
                // Above 0.5 is a ticked box, around 0 an empty one; below -0.5 the row has no
                // check state and may show its icon.
                double c = menu_check(command);
                if (c > 0.5)
                    rt::g_rrect(x + 9, ry + 6, 10, 10, 2, accent);
                else if (c > -0.5)
                    rt::g_rframe(x + 9, ry + 6, 10, 10, 2, kFrame);
                else if (!icon.empty())
                    rt::icon_draw(icon, x + 14, ry + rh / 2, 11, accent);
                bool sub = ends_with(label, " >");
                std::string shown = sub ? label.substr(0, label.size() - 2) : label;
                rt::g_text_fit(x + 28, ry + 4, (w - 36) - rt::g_text_w(11, shortcut), 12, rt::theme::text, shown);
                if (sub)
                    rt::icon_draw("chev_r", x + w - 12, ry + rh / 2, 9, kMuted);
                else if (!shortcut.empty())
                    rt::g_text_r(x + w - 10, ry + 5, 11, kMuted, shortcut);
                if (hot) {
                    if (sub) {
                        // Drops a four-character prefix from the command; the size test keeps
                        // substr within the string.
                        put_text(keys::menu_sub, command.size() > 4 ? command.substr(4) : "");
                        rt::put(keys::menu_sub_x, x + w - 2);
                        rt::put(keys::menu_sub_y, ry - 4);
                    } else if (level < 0.5) {
                        // Only a main list closes the submenu here; a submenu doing so would close
                        // itself under the mouse.
                        put_text(keys::menu_sub, "");
                    }
                    if (rt::u_pressed() && !sub && command != "none") result = command;
                }
            }
        }
        ry += rh;
    }
    rt::u_unclip();

    if (h > vh) {
        // With vh 300 and h 600 the thumb is 150 px and travels the other 150 as off goes from 0
        // to 300.
        double th = std::max(24.0, vh * vh / h);
        double ty = y + (vh - th) * off / (h - vh);
        rt::g_rrect_a(x + w - 6, ty, 4, th, 2, rt::theme::thumb, 0.6);
    }
    return result;
}

}  // namespace editor
