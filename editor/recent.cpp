/*
 * Keeps the stored list of recent projects and derives the Open Recent menu rows from it. Each row
 * refers to its project by list position, so recent_add rebuilds the rows as soon as it has
 * rewritten the list.
 */
#include "editor/recent.h"

#include <string>
#include <vector>

#include "editor/editor_keys.h"
#include "rt/rt_data.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

void recent_add(std::string_view path) {
    std::vector<Value> c{rt::text(path)};
    Value added = c[0];
    for (double i = 0; i < rt::list_len(keys::recent) && c.size() < kRecentMax; i++) {
        Value e = rt::list_get(keys::recent, i);
        if (!(e.is_string() && rt::display(e) == path)) c.push_back(e);
    }
    rt::list_clear(keys::recent);
    for (const Value& e : c) rt::list_push(keys::recent, e);
    recent_menu_rebuild();
}

void recent_menu_rebuild() {
    Value rows = list_new();
    double n = rt::list_len(keys::recent);
    for (double i = 0; i < n; i++) {
        std::string entry = rt::display(rt::list_get(keys::recent, i));
        // For "/work/demo/main.x" at position 0 the row is "demo|project.recent:0||folder": the
        // folder's name is shown, not the file's.
        std::string row = rt::p_base(rt::p_dir(entry)) + "|project.recent:" + rt::display(rt::num(i)) + "||folder";
        rows = list_append(rows, rt::text(row));
    }
    if (n < 0.5) rows = list_append(rows, rt::text("(empty)|none||"));
    rt::put(keys::recent_menu, rows);
}

}  // namespace editor
