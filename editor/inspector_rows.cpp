// The control patterns of the inspector's kind blocks.
#include "editor/inspector_rows.h"

#include <string>

#include "editor/prop_fields.h"
#include "editor/undo.h"
#include "rt/core.h"
#include "rt/rt_scene.h"
#include "rt/theme.h"
#include "rt/value.h"

using namespace runtime;

namespace editor::insp {

void row_label(double x, double top, std::string_view label) { rt::g_text(x, top + 6, 11, rt::theme::text, label); }

void hint(double x, double top, double w, double size, std::string_view text) {
    rt::g_text_wrap(x, top, w, size, rt::theme::muted_text, text);
}

void file_row(std::string_view label, double x, double top, double w, double row, std::string_view column,
              std::string_view exts, std::string_view title) {
    // The text field gives up 54 pixels: 50 for the button and a gap of 4.
    prop_text(label, x, top, w - 54, row, column);
    prop_pick(x + w - 50, top, 50, row, column, exts, title);
}

void column_check(std::string_view id, double x, double y, std::string_view label, double row,
                  std::string_view column) {
    double v = rt::to_num(rt::nd_get(row, column));
    // A stored 1 becomes 0. An in-between 0.7 counts as ticked, and a click stores 0.3, which
    // reads as unticked.
    if (!rt::u_check(id, x, y, label, v > 0.5)) return;
    undo_push();
    rt::nd_set(row, column, rt::num(1 - v));
}

void option_check(std::string_view id, double x, double y, std::string_view label, double row,
                  std::string_view key, std::string_view dflt, std::string_view off) {
    // With a dflt of "1" an absent option starts out ticked. The caller's off must differ from
    // "1", or a click could not clear the tick.
    bool ticked = rt::display(rt::nd_ex(row, key, rt::text(dflt))) == "1";
    if (!rt::u_check(id, x, y, label, ticked)) return;
    undo_push();
    rt::nd_ex_set(row, key, rt::text(ticked ? off : "1"));
}

double choice(std::string_view id, double x, double top, double w, std::string_view label,
              std::initializer_list<std::string_view> items, double current, double inset) {
    row_label(x, top, label);
    Value list = rt::list_new();
    for (std::string_view item : items) list = rt::list_append(list, rt::text(item));
    double n = static_cast<double>(items.size());
    // The clamp is for display only: with 4 items a stored 9 shows entry 3, and the node keeps its
    // 9 until a pick. Results outside 0 to n - 1 become -1.
    double k = rt::u_combo(id, x + inset, top, w - inset, 24, list, rt::clampf(current, 0, n - 1));
    return k >= 0 && k < n ? k : -1;
}

void column_choice(std::string_view id, double x, double top, double w, std::string_view label, double row,
                   std::string_view column, std::initializer_list<std::string_view> items) {
    double k = choice(id, x, top, w, label, items, rt::to_num(rt::nd_get(row, column)));
    // Leaving before undo_push keeps frames without a pick from adding checkpoints.
    if (k < 0) return;
    undo_push();
    rt::nd_set(row, column, rt::num(k));
}

}  // namespace editor::insp
