// Until the views are built: the bars are bands (the toolbar shows the status line),
// the views and animation panels fill their rectangle, and play reports that it is
// not available.
#include "editor/views.h"

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/layout_constants.h"
#include "editor/stubs.h"
#include "rt/core.h"
#include "rt/raster.h"

namespace editor {

namespace {
double width() { return rt::raster().surface_w(); }
}  // namespace

void view_tabs() { rt::g_rect(0, layout::kMenuBarH, width(), layout::kPanelBarH, layout::kBarColour); }

void toolbar() {
    double y = layout::kMenuBarH + layout::kPanelBarH;
    rt::g_rect(0, y, width(), layout::kToolbarH, layout::kBarColour);
    rt::g_hsep(0, y, width());
    rt::g_text(12, y + 10, 12, layout::kStatusText, get_text(keys::status, "Ready"));
}

void status_bar() {
    double y = rt::raster().surface_h() - layout::kStatusBarH;
    rt::g_rect(0, y, width(), layout::kStatusBarH, layout::kBarColour);
    rt::g_hsep(0, y, width());
}

void view3d(double x, double y, double w, double h) { rt::g_rect(x, y, w, h, layout::kWindowColour); }
void view2d(double x, double y, double w, double h) { rt::g_rect(x, y, w, h, layout::kWindowColour); }
void draw_floating() {}
void timeline_panel(double x, double y, double w, double h) { fill_panel(x, y, w, h); }
void cutscene_panel(double x, double y, double w, double h) { fill_panel(x, y, w, h); }
void clip_text_submit(std::string_view) { not_available("Cutscene clips"); }
void play_start(bool) { not_available("Play"); }
void play_stop() {
    if (!get_flag(keys::playing.name, 0)) return;
    not_available("Play");
}

}  // namespace editor
