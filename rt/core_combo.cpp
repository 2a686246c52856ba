// The combo box and the one list overlay it opens through the cb_* keys.
#include <cmath>
#include <string>

#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/icons.h"
#include "rt/input_source.h"
#include "rt/raster.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"
#include "runtime/number_text.h"

using namespace runtime;

namespace rt {

namespace {

constexpr double kRow = 22;

// The pending result's index when its id is this box's, else -1 (the result waits).
double take_result(const WidgetId& id) {
    // combo_overlay stores the choice as the box's id, a colon and the row index. Here "files:3"
    // gives 3 to the box whose id is "files"; for another box it stays in the key.
    Value res = get_value(keys::cb_res);
    std::string_view t = res.is_string() ? string_text(res) : std::string_view();
    if (t.empty()) return -1;
    size_t colon = t.find(':');
    std::string_view head = t.substr(0, colon);
    if (!id.equals(rt::text(head))) return -1;
    std::string_view index;
    if (colon != std::string_view::npos) {
        index = t.substr(colon + 1);
        index = index.substr(0, index.find(':'));
    }
    double r = to_number(rt::text(index));
    // Emptied on delivery, so a choice is reported by one call and not again in the next frame.
    put(keys::cb_res, empty_text());
    return r;
}

struct ListLayout {
    double n, vis, lh, ww, lx, ly;
    bool up;
};

// Places the list below the box, or above when the items don't fit below and there is more room
// above. With a surface 600 high, a box at 500 of height 24 and 10 items, below is 66 and above
// 490: two rows fit below, so the list opens upward with all 10, 228 pixels high, at y 270.
ListLayout layout(const Value& items, double f) {
    Raster& r = raster();
    ListLayout L{};
    L.n = length(items);
    double H = r.surface_h(), W = r.surface_w();
    double top = get(keys::cb_top), hgt = get(keys::cb_hgt);
    double below = H - (top + hgt + 2) - 8, above = top - 10;
    L.vis = min(L.n, max(1, std::floor((below - 8) / kRow)));
    L.up = false;
    if (L.vis < L.n && above > below) {
        L.vis = min(L.n, std::floor((above - 8) / kRow));
        L.up = true;
    }
    // An empty list, or too little room above, would give no rows; one is kept so that the height
    // stays positive.
    L.vis = max(1, L.vis);
    L.lh = L.vis * kRow + 8;
    double ww = get(keys::cb_w);
    std::string shown;
    for (const Value& item : list_items(items)) {
        // For an item that is not text, the view points into `shown`, which is therefore declared
        // outside the loop and outlives the assignment.
        std::string_view t = item.is_string() ? string_text(item) : (shown = display(item), std::string_view(shown));
        ww = max(ww, r.font_width(f, 12, t) + 44);
    }
    L.ww = min(ww, W - 16);
    L.lx = min(get(keys::cb_x), W - L.ww - 6);
    L.ly = L.up ? top - 2 - L.lh : top + hgt + 2;
    return L;
}

}  // namespace

double u_combo(const WidgetId& id, double x, double y, double w, double h, const Value& items,
               double cur) {
    double result = take_result(id);
    bool open = id.equals(get_value(keys::cb_open));
    bool hot = u_hot(x, y, w, h);
    Raster& r = raster();
    double f = get(keys::font);
    r.rrect(x, y, w, h, 3, hot || open ? theme::combo_box_hover : theme::combo_box, 1);
    double n = length(items);
    if (n >= 1) {
        // Only the drawing is clamped. cb_cur gets `cur` as given, so with -1 the box shows the
        // first item while the list marks no row.
        double i = cur < 0 ? 0 : cur > n - 1 ? n - 1 : cur;
        Value item = list_index_get(items, i);
        std::string shown = display(item);
        r.text(f, x + 8, y + (h - 12) * 0.5 - 1, 12, theme::combo_text, r.fit(f, 12, w - 26, shown));
    }
    icon_draw("chev_d", x + w - 12, y + h * 0.5, 8, theme::combo_arrow);
    if (hot && get(keys::mp) > 0.5 && n >= 1) {
        // The list is drawn later by combo_overlay, which knows nothing of this call's arguments,
        // so the box's place, items and current index travel through the keys.
        put(keys::cb_open, id.value());
        put(keys::cb_x, x);
        put(keys::cb_top, y);
        put(keys::cb_hgt, h);
        put(keys::cb_off, 0);
        put(keys::cb_w, w);
        put(keys::cb_items, items);
        put(keys::cb_cur, cur);
        // The opening press is still reported when the overlay runs in this same frame; without
        // this mark it could pick a row or close the list at once.
        put(keys::cb_eat, 1);
    }
    return result;
}

void combo_overlay() {
    Value open = get_value(keys::cb_open);
    if (open.is_string() && string_text(open).empty()) return;
    put(keys::blk, 0);
    Value items = get_value(keys::cb_items, Value());
    if (!items.is_list()) items = list_new();
    double cur = get(keys::cb_cur);
    double f = get(keys::font);
    ListLayout L = layout(items, f);
    double mx = get(keys::mx), my = get(keys::my);
    bool inside = mx >= L.lx && my >= L.ly && mx < L.lx + L.ww && my < L.ly + L.lh;

    double maxoff = max(0, L.n - L.vis);
    double off = clampf(get(keys::cb_off), 0, maxoff);
    if (inside && u_scroll() != 0) {
        // Three rows a wheel unit: with 30 items and 10 visible, offset 5 and a wheel of -1 give
        // 8, and the end is at 20.
        off = clampf(off - get(keys::scroll) * 3, 0, maxoff);
        put(keys::wheel_used, 1);
    }
    put(keys::cb_off, off);

    Raster& r = raster();
    r.rrect(L.lx + 2, L.ly + 3, L.ww, L.lh, 6, 0, 0.35);
    r.rrect(L.lx, L.ly, L.ww, L.lh, 5, theme::list_background, 1);
    g_rframe(L.lx, L.ly, L.ww, L.lh, 5, theme::list_border);
    u_clip(L.lx, L.ly + 2, L.ww, L.lh - 4);
    bool eat = get(keys::cb_eat) >= 0.5;
    double chosen = -1;
    std::string shown;
    for (double i = 0; i < L.vis; i++) {
        double idx = std::floor(off) + i;
        // Reached when an empty list is given its one row.
        if (idx >= L.n) continue;
        double ry = L.ly + 4 + i * kRow;
        bool rh = u_hot(L.lx + 2, ry, L.ww - 4, kRow);
        if (rh) r.rrect(L.lx + 3, ry, L.ww - 6, kRow, 3, theme::list_hover_row, 0.3);
        bool current = idx == cur;
        if (current) r.rrect(L.lx + 6, ry + 6, 10, 10, 2, theme::list_current_marker, 1);
        Value item = list_index_get(items, idx);
        std::string_view t = item.is_string() ? string_text(item) : (shown = display(item), std::string_view(shown));
        g_text_fit(L.lx + 24, ry + 4, L.ww - 32, 12, current ? theme::list_current_text : theme::list_row_text, t);
        if (rh && u_pressed() && !eat) chosen = idx;
    }
    r.unclip();
    // Dropped together with the raster's clip, since ds_clip_to and ds_clip_end go by this flag
    // and would still apply the stored edges.
    put(keys::clip_on, 0);

    if (L.n > L.vis) {
        double tr = L.lh - 8;
        // The thumb's share of the track is the visible share of the rows: 10 of 40 rows on a
        // 220-pixel track make it 55 long, and offset 15 of 30 puts it 82.5 down.
        double tth = max(24, tr * L.vis / L.n);
        double frac = L.n - L.vis > 0 ? off / (L.n - L.vis) : 0;
        double ty = L.ly + 4 + frac * (tr - tth);
        g_rrect_a(L.lx + L.ww - 8, L.ly + 4, 6, tr, 3, 0, 0.35);
        g_rrect(L.lx + L.ww - 8, ty, 6, tth, 3, theme::list_thumb);
    }

    // A choice wins over closing. A press on the list's own margin chooses nothing and leaves it
    // open; an outside press or Escape closes it without a result.
    if (chosen >= 0) {
        std::string res = display(open);
        res += ':';
        number_to_text(res, chosen);
        put(keys::cb_res, rt::text(res));
        put(keys::cb_open, empty_text());
    } else if ((get(keys::mp) > 0.5 && !eat && !inside) || input_source().key_pressed("escape")) {
        put(keys::cb_open, empty_text());
    }
    put(keys::cb_eat, 0);
}

}  // namespace rt
