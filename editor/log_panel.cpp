// The console log: the status line's texts as stamped lines, recorded while the tab
// shows, with Clear and a summary of the open scene.
#include <string>

#include "editor/dock.h"
#include "editor/dock_tools.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/layout_constants.h"
#include "rt/core.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "rt/value.h"

namespace editor {

namespace {

// The oldest lines are dropped beyond this count, which bounds both the stored list and the loop
// that draws it.
constexpr double kMaxLines = 400;
constexpr double kLineH = 16;
constexpr double kFooterH = 28;

std::string count(double n) { return rt::display(rt::num(n)); }

// Reads the scene and the counts anew on each call, so the footer follows edits without being told
// of them.
std::string summary() {
    return "scene " + rt::display(rt::sc_get("name", rt::text(""))) + "  kind " +
           rt::display(rt::sc_get("kind", rt::text(""))) + "  nodes " + count(rt::nd_count()) + "  keys " +
           count(rt::key_count()) + "  clips " + count(rt::clip_count()) + "  undo " + count(rt::list_len(keys::undo));
}

}  // namespace

void log(std::string_view text) {
    std::string line = rt::display(rt::fmt_time(rt::get(keys::now))) + "  " + std::string(text);
    rt::list_push(keys::log, rt::text(line));
    while (rt::list_len(keys::log) > kMaxLines) rt::list_del(keys::log, 0);
    // Far beyond the tallest list, 400 * 16 + 8 = 6408, so a new line asks for the end. The next
    // draw replaces it with the offset that u_scroll_y returns.
    rt::put(keys::log_scroll, 999999.0);
}

void log_panel(double x, double y, double w, double h) {
    rt::g_rect(x, y, w, h, layout::kPanelColour);
    // Must come before the length is read, so a line added by this call is counted and drawn in
    // the same frame.
    record_status();
    double n = rt::list_len(keys::log);
    double list_h = h - kFooterH;
    double offset = rt::u_scroll_y("log_sb", x, y, w, list_h, kLineH * n + 8, rt::get(keys::log_scroll));
    rt::put(keys::log_scroll, offset);
    rt::u_clip(x, y, w, list_h);
    for (double i = 0; i < n; i++) {
        double r = y + 4 + kLineH * i - offset;
        // Skips rows wholly out of sight. At offset 160, row 8 ends at y - 12 and is skipped,
        // while row 9 ends at y + 4 and is drawn, cut by the clip.
        if (r + kLineH < y || r > y + h) continue;
        double colour = i == n - 1 ? rt::theme::log_newest : rt::theme::log_line;
        rt::g_text_fit(x + 10, r, w - 30, 11, colour, rt::display(rt::list_get(keys::log, i)));
    }
    if (n < 0.5)
        rt::g_text(x + 10, y + 8, 11, rt::theme::text, "Status messages, build notes and play-mode output appear here.");
    // The clip covers only the list, so it must end before the footer below it is drawn.
    rt::u_unclip();
    double b = y + h;
    rt::g_rect(x, b - kFooterH, w, kFooterH, rt::theme::dock_footer);
    rt::u_hsep(x, b - kFooterH, w);
    if (rt::u_button("log_clear", x + 8, b - 24, 70, 20, "Clear", 0)) rt::list_clear(keys::log);
    rt::g_text_fit(x + 90, b - 20, w - 100, 11, rt::theme::text, summary());
}

}  // namespace editor
