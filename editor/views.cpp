// Until the views are built: the views and animation panels fill their rectangle,
// and play reports that it is not available.
#include "editor/views.h"

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/layout_constants.h"
#include "editor/stubs.h"
#include "rt/core.h"
#include "rt/raster.h"

namespace editor {

void view3d(double x, double y, double w, double h) { rt::g_rect(x, y, w, h, layout::kWindowColour); }
void view2d(double x, double y, double w, double h) { rt::g_rect(x, y, w, h, layout::kWindowColour); }
void cutscene_panel(double x, double y, double w, double h) { fill_panel(x, y, w, h); }
void clip_text_submit(std::string_view) { not_available("Cutscene clips"); }
void play_start(bool) { not_available("Play"); }
void play_stop() {
    if (!get_flag(keys::playing.name, 0)) return;
    not_available("Play");
}

}  // namespace editor
