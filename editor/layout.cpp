/*
 * Divides the window from the outside in. The left column fixes L, the inspector fixes X, the dock
 * fixes Vb, and the 2-D or 3-D view gets the rectangle left between them. Panel sizes live in the
 * store: each is read and clamped here, and the splitters write it back after the panel is drawn,
 * so a drag shows on the next frame. Play mode skips all of this and gives the content area to the
 * game. The bars are drawn last in both modes.
 */
#include "editor/layout.h"

#include <cmath>
#include <string>
#include <string_view>

#include "editor/dock.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/layout_constants.h"
#include "editor/panels.h"
#include "editor/play_frame.h"
#include "editor/views.h"
#include "rt/core.h"
#include "rt/raster.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace editor {

namespace {

// The clamp of the layout: below lo gives lo, else above hi gives hi.
double clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

struct Zone {
    double x, y, w, h;
};

// A splitter: pressed in its zone it takes the active id; while active and held,
// `drag` stores the key from the pointer. The bar shows while hot or active.
template <typename Drag>
void splitter(std::string_view id, Zone zone, Zone bar, Drag drag) {
    // The zone that catches the pointer is 6 pixels wide at each call and the visible bar 2, so
    // the splitter is easier to grab than it looks.
    bool hot = rt::u_hot(zone.x, zone.y, zone.w, zone.h);
    if (hot && rt::u_pressed()) rt::u_set_active(id);
    // Following the active id, not the hover, keeps a drag going when the pointer moves out of the
    // narrow zone.
    bool active = get_text(keys::active) == id;
    if (active && rt::u_down()) drag(rt::u_mx(), rt::u_my());
    if (hot || active) rt::g_rect(bar.x, bar.y, bar.w, bar.h, layout::kSplitterColour);
}

bool shown(rt::NumKey k) { return rt::get(k) > 0.5; }

}  // namespace

void draw_frame() {
    double W = rt::raster().surface_w(), H = rt::raster().surface_h();
    rt::g_rect(0, 0, W, H, layout::kWindowColour);
    // The content runs from 24 + 28 + 34 = 86 down to the status bar. In a window 720 high, B is
    // 698.
    double T = layout::kContentTop, B = H - layout::kStatusBarH;
    if (rt::get(keys::playing) > 0.5) {
        play_frame(0, T, W, B - T);
        view_tabs();
        toolbar();
        status_bar();
        return;
    }
    // Stays 0 when both left panels are hidden, so the view and the dock reach the window's edge.
    double L = 0;
    if (shown(keys::show_hier) || shown(keys::show_assets)) {
        // Clamped on reading as well as on dragging, since the window may have shrunk since the
        // width was stored. At W = 1000 the limit is 400.
        L = clamp(rt::get(keys::left_w), 180, 0.4 * W);
        bool both = shown(keys::show_hier) && shown(keys::show_assets);
        double C = B - T;
        double S = clamp(rt::get(keys::left_split), 0.2, 0.8);
        // With both panels shown the split is a share of the height, rounded down to a whole
        // pixel. A single panel takes the full height and leaves the stored split alone.
        double Hh = both ? std::floor(C * S) : C;
        if (shown(keys::show_hier)) hierarchy_panel(0, T, L, Hh);
        if (shown(keys::show_assets)) {
            if (both) assets_panel(0, T + Hh, L, C - Hh);
            else assets_panel(0, T, L, C);
        }
        if (both)
            splitter("left_split", {0, T + Hh - 3, L, 6}, {0, T + Hh - 1, L, 2}, [&](double, double my) {
                // Turns the pointer back into a share of the content height. With T = 86 and B =
                // 698, a pointer at 392 gives 306 / 612 = 0.5.
                rt::put(keys::left_split.name, clamp((my - T) / (B - T), 0.2, 0.8));
            });
        splitter("left_resize", {L - 3, T, 6, B - T}, {L - 1, T, 2, B - T},
                 [&](double mx, double) { rt::put(keys::left_w.name, clamp(mx, 180, 0.4 * W)); });
    }
    double X = W;
    if (shown(keys::show_insp)) {
        // The inspector hangs on the right edge, so its width is W minus the pointer's x, and
        // dragging left widens it.
        double Iw = clamp(rt::get(keys::insp_w), 220, 0.4 * W);
        X = W - Iw;
        inspector_panel(X, T, Iw, B - T);
        splitter("insp_resize", {X - 3, T, 6, B - T}, {X - 1, T, 2, B - T},
                 [&](double mx, double) { rt::put(keys::insp_w.name, clamp(W - mx, 220, 0.4 * W)); });
    }
    double Vb = B;
    if (shown(keys::show_dock)) {
        // The dock spans only L to X, between the side panels, so both must be settled first. It
        // takes at most 70% of the content height.
        double Dh = clamp(rt::get(keys::dock_h), 120, 0.7 * (B - T));
        dock_panel(L, B - Dh, X - L, Dh);
        splitter("dock_resize", {L, B - Dh - 3, X - L, 6}, {L, B - Dh - 1, X - L, 2}, [&](double, double my) {
            rt::put(keys::dock_h.name, clamp(B - my, 120, 0.7 * (B - T)));
        });
        Vb = B - Dh;
    }
    double Vw = X - L, Vh = Vb - T;
    // Wide panels in a small window can leave little or no room, even a negative size, so the view
    // is drawn only above 40 pixels each way.
    if (Vw > 40 && Vh > 40) {
        if (rt::display(rt::sc_get("kind", rt::text("3d"))) == "2d") view2d(L, T, Vw, Vh);
        else view3d(L, T, Vw, Vh);
    }
    view_tabs();
    toolbar();
    status_bar();
}

}  // namespace editor
