// Until the dock tools are built: the script and build tabs fill their rectangle, the
// console log lists its lines, and build export reports that it is not available.
#include "editor/dock_tools.h"

#include <algorithm>
#include <cmath>

#include "editor/dock.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/layout_constants.h"
#include "editor/stubs.h"
#include "rt/core.h"
#include "rt/store.h"
#include "rt/value.h"

namespace editor {

void script_panel(double x, double y, double w, double h) { fill_panel(x, y, w, h); }
void build_panel(double x, double y, double w, double h) { fill_panel(x, y, w, h); }

void log_panel(double x, double y, double w, double h) {
    fill_panel(x, y, w, h);
    // Runs before the count is taken, so a new status message is listed in this same frame.
    record_status();
    double n = rt::list_len(keys::log);
    // With h = 172 there are (172 - 12) / 16 = 10 rows, so 25 lines start at index 15. A panel too
    // low for a row gives 0, and the loop draws nothing.
    double rows = std::max(0.0, std::floor((h - 12) / 16));
    double first = std::max(0.0, n - rows);
    for (double i = first; i < n; i++) {
        double colour = i == n - 1 ? layout::kLogNewest : layout::kLogText;
        rt::g_text_fit(x + 10, y + 4 + 16 * (i - first), w - 30, 11, colour, rt::display(rt::list_get(keys::log, i)));
    }
}

void log(std::string_view text) {
    double t = rt::get(keys::now);
    auto two = [](double v) {
        std::string s = rt::display(rt::num(std::floor(v)));
        return v < 10 ? "0" + s : s;
    };
    // A time of 125.5 seconds gives the stamp 02:05.50. The minutes do not roll over into hours;
    // from 100 on they take three digits.
    double minutes = std::floor(t / 60), seconds = std::fmod(t, 60);
    double hundredths = std::floor((t - std::floor(t)) * 100);
    std::string line = two(minutes) + ":" + two(seconds) + "." + two(hundredths) + "  " + std::string(text);
    // New lines go to the end and the oldest are dropped from the front, so the last index is the
    // newest, as log_panel's colouring expects.
    rt::list_push(keys::log, rt::text(line));
    while (rt::list_len(keys::log) > 400) rt::list_del(keys::log, 0);
    rt::put("log_scroll", 999999.0);
}

bool gen_write_all() {
    // False tells the caller that no sources were written.
    not_available("Generate sources");
    return false;
}
void build_target(std::string_view) { not_available("Build"); }
void build_run() { not_available("Run"); }
std::string script_template(std::string_view name) { return "# " + std::string(name) + "\n"; }
void script_create(std::string_view) { not_available("Scripts"); }

}  // namespace editor
