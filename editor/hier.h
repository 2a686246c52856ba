#pragma once
// The hierarchy's rows (hv_id, hv_depth) and its drag-and-drop re-parenting.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace editor {

std::string hier_lower(std::string_view text);
// The rows below parent, depth first: each listed id and its depth.
struct HierRows {
    std::vector<runtime::Value> ids, depths;
};
void hier_collect(const runtime::Value& parent, double depth, std::string_view query, HierRows& out);
// Whether some node's parent is id: the panel's chevron, from the tree index.
bool hier_has_children(double id);
// hv_id and hv_depth made to hold the rows of the whole tree under the search text.
void hier_visible_rows();

// Whether `id` is `ancestor` or lies in its subtree; ends on parent loops.
bool hier_inside(double id, double ancestor);
// Drops the dragged node "child", "after" or (any other text) "before" the target,
// keeping its world position. A target inside the dragged subtree is refused.
double hier_drop(double dragged, double target, std::string_view position);

}  // namespace editor
