// Flattening the node tree into the hierarchy's rows: depth first, collapsed subtrees
// left out, only matches while a search text is typed.
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/hier.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

std::string hier_lower(std::string_view text) {
    return rt::display(call_builtin("str_lower", {rt::text(text)}));
}

void hier_collect(const Value& parent, double depth, std::string_view query) {
    std::vector<Value> children;
    double n = rt::list_len(rt::nk("par"));
    for (double r = 0; r < n; r++)
        if (rt::eq(rt::nd_get(r, "par"), parent)) children.push_back(rt::nd_id(r));
    for (const Value& c : children) {
        double row = -1;
        for (double r = 0; r < rt::nd_count(); r++)
            if (rt::eq(rt::nd_id(r), c)) {
                row = r;
                break;
            }
        if (row < 0) continue;
        bool match = query.empty() || hier_lower(rt::display(rt::nd_get(row, "name"))).find(query) != std::string::npos ||
                     rt::display(rt::nd_get(row, "kind")).find(query) != std::string::npos;
        if (match) {
            rt::list_push("hv_id", c);
            rt::list_push("hv_depth", rt::num(depth));
        }
        if (rt::get("exp:" + rt::display(c), 1) > 0.5 || !query.empty()) hier_collect(c, depth + 1, query);
    }
}

void hier_visible_rows() {
    rt::list_clear("hv_id");
    rt::list_clear("hv_depth");
    hier_collect(rt::num(0), 0, hier_lower(get_text("hier_q")));
}

}  // namespace editor
