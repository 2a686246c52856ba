/*
 * Draws the dock's background and top line, then passes the rest of the rectangle to the tool
 * chosen by dock_tab. It also holds the step that copies a new status message into the log, which
 * log_panel calls before listing its lines.
 */
#include "editor/dock.h"

#include <string>

#include "editor/dock_tools.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/layout_constants.h"
#include "editor/views.h"
#include "rt/core.h"
#include "rt/store.h"

namespace editor {

void dock_panel(double x, double y, double w, double h) {
    rt::g_rect(x, y, w, h, layout::kDockColour);
    rt::g_hsep(x, y, w);
    double cy = y + 1, ch = h - 1;
    double tab = rt::get(keys::dock_tab);
    // Any value other than 0 to 3 shows the log.
    if (tab == 0) timeline_panel(x, cy, w, ch);
    else if (tab == 1) cutscene_panel(x, cy, w, ch);
    else if (tab == 2) script_panel(x, cy, w, ch);
    else if (tab == 3) build_panel(x, cy, w, ch);
    else log_panel(x, cy, w, ch);
}

void record_status() {
    std::string s = get_text(keys::status), last = get_text(keys::log_last_status);
    // The same message set twice in a row is logged once.
    if (s == last || s.empty()) return;
    put_text(keys::log_last_status, s);
    log(s);
}

}  // namespace editor
