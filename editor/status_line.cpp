// The status line along the bottom edge, and what floats over the window: the drag
// ghost of an asset being carried and the tooltip box.
#include <cmath>
#include <string>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/layout_constants.h"
#include "editor/views.h"
#include "rt/core.h"
#include "rt/core_keys.h"
#include "rt/plat_os.h"
#include "rt/raster.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"

namespace editor {

namespace {

namespace theme = rt::theme;

std::string count_text(double n) { return rt::display(rt::num(n)); }

// The counts, and the main selection's name and kind when a node has its id.
std::string left_text() {
    std::string out = "nodes " + count_text(rt::nd_count()) + "   keys " + count_text(rt::key_count()) +
                      "   clips " + count_text(rt::clip_count());
    // An empty selection gives 0, and the test below treats 0 as no node, so the node lookup is
    // skipped.
    double s = rt::list_len(keys::sel_ids) < 1 ? 0 : rt::to_num(rt::list_get(keys::sel_ids, 0));
    if (s > 0) {
        double r = rt::nd_find(rt::num(s));
        // nd_find answers below 0 for an id that no longer has a node; the counts are then shown
        // alone.
        if (r >= 0)
            out += "   selected: " + rt::display(rt::nd_get(r, "name")) + " (" + rt::display(rt::nd_get(r, "kind")) +
                   ")";
    }
    return out;
}

// The last non-empty part of a path, either separator counting.
std::string last_part(std::string path) {
    // Backslashes become slashes first, so one search handles both kinds: "assets\img\tree.png"
    // and "assets/img/tree.png" both give "tree.png", and "assets/img/" gives "img". A path made
    // only of separators gives "".
    for (char& c : path)
        if (c == '\\') c = '/';
    while (!path.empty() && path.back() == '/') path.pop_back();
    size_t at = path.rfind('/');
    return at == std::string::npos ? path : path.substr(at + 1);
}

// Runs once a frame while drag_path is set. The carry goes live after the pointer has moved more
// than 5 px on either axis, and stays live even if the pointer comes back to the start.
void drag_ghost(double mx, double my) {
    std::string path = get_text(keys::drag_path);
    if (path.empty()) return;
    bool held = rt::flag(keys::md);
    if (held && (std::fabs(mx - get_num(keys::drag_x, 0)) > 5 || std::fabs(my - get_num(keys::drag_y, 0)) > 5))
        put_num(keys::drag_live, 1);
    // Read after the distance test, so the ghost shows in the same frame in which the threshold is
    // passed.
    bool live = get_flag(keys::drag_live, 0);
    if (live && held) {
        std::string name = last_part(path);
        double w = rt::raster().font_width(rt::get(keys::font), 12, name) + 24;
        rt::g_rrect_a(mx + 12, my + 6, w, 22, 4, theme::drag_ghost, 0.9);
        rt::g_text(mx + 22, my + 11, 12, theme::drag_ghost_text, name);
    }
    // A press let go before the carry went live ends here too, but leaves drop_path alone: only a
    // live carry counts as a drop.
    if (rt::flag(keys::mr) || (!held && !live)) {
        if (live) put_text(keys::drop_path, path);
        put_text(keys::drag_path, "");
        put_num(keys::drag_live, 0);
    }
}

void tooltip_box(double mx, double my, double W, double H) {
    std::string tip = get_text(keys::tip.name);
    if (tip.empty()) return;
    // The width is capped at W - 20, and the last line fits the text into what is left after 7 px
    // of padding on both sides.
    double w = rt::min(rt::raster().font_width(rt::get(keys::font), 11, tip) + 14, W - 20);
    // Near the right edge the box slides left to stay 4 px inside: with W 1280, w 100 and mx 1250,
    // x is 1176, not 1264.
    double x = rt::min(mx + 14, W - w - 4), y = my + 18;
    // Too close to the bottom, the box flips above the pointer: with H 720 and my 690, y would be
    // 708, so it becomes 664 and the box ends at 684.
    if (y + 22 > H) y = my - 26;
    rt::raster().rrect(x, y, w, 20, 4, theme::tip_back, 1);
    rt::g_rframe(x, y, w, 20, 4, theme::tip_frame);
    rt::g_text_fit(x + 7, y + 4, w - 14, 11, theme::tip_text, tip);
}

}  // namespace

void status_bar() {
    const double W = rt::raster().surface_w(), H = rt::raster().surface_h();
    const double y1 = H - layout::kStatusBarH;
    rt::g_rect(0, y1, W, layout::kStatusBarH, theme::bar);
    rt::g_rect(0, y1, W, 1, theme::status_line_edge);
    rt::g_text(10, y1 + 5, 11, theme::status_line_text, left_text());
    double ms = rt::get(keys::frame_ms);
    std::string right = rt::display(rt::plat_name()) + "   " + count_text(std::round(ms)) + " ms/frame   " +
                        count_text(W) + "x" + count_text(H);
    // The text is measured first so that it ends 10 px from the right edge whatever its length.
    rt::g_text(W - 10 - rt::g_text_w(11, right), y1 + 5, 11, theme::status_line_text, right);
}

void draw_floating() {
    const double W = rt::raster().surface_w(), H = rt::raster().surface_h();
    double mx = rt::u_mx(), my = rt::u_my();
    // The ghost comes first so that the tooltip lies over it where they overlap.
    drag_ghost(mx, my);
    tooltip_box(mx, my, W, H);
}

}  // namespace editor
