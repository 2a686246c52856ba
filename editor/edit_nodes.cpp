// Delete, duplicate and group: edits over the whole selection, one checkpoint each.
#include <string>

#include "editor/edit.h"
#include "editor/editor_keys.h"
#include "editor/panels.h"
#include "editor/selection.h"
#include "editor/undo.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

using rt::num;

// Moves a node relative to its stored position. A zero dy leaves py unwritten.
void nudge(double row, double dx, double dy) {
    rt::nd_set(row, "px", num(rt::to_num(rt::nd_get(row, "px")) + dx));
    if (dy != 0) rt::nd_set(row, "py", num(rt::to_num(rt::nd_get(row, "py")) + dy));
}

// Shifts a copy so that it does not lie exactly on its original: d2 in both x and y for a 2-D
// node, one grid step along x for the others.
void offset_copy(double row, double d2) {
    if (rt::nd_is_2d(rt::nd_get(row, "kind"))) nudge(row, d2, d2);
    else nudge(row, rt::get(keys::grid_step), 0);
}

void delete_selected() {
    Value ids = sel_ids();
    double n = rt::length(ids);
    if (n == 0) return;
    undo_push();
    // Deletes by id, not by row, since an id keeps naming the same node while the list shrinks.
    for (const Value& id : list_items(ids)) rt::nd_del_id(rt::to_num(id));
    // The selection would otherwise go on holding ids of deleted nodes.
    sel_clear();
    status("Deleted " + rt::display(num(n)) + " node(s)");
}

void dup_selected() {
    Value ids = sel_ids();
    double n = rt::length(ids);
    if (n == 0) return;
    undo_push();
    // The old ids were fetched above, so the selection can be emptied here and refilled with the
    // copies as they are made.
    sel_clear();
    for (const Value& v : list_items(ids)) {
        double id = rt::to_num(v);
        double row = rt::nd_find(num(id));
        // The copy goes under its original's parent; 0 means top level.
        double par = row >= 0 ? rt::to_num(rt::nd_get(row, "par")) : 0;
        double c = rt::nd_dup_id(id, par);
        // No valid id came back, so there is nothing to offset or select.
        if (!(c > 0)) continue;
        offset_copy(rt::nd_find(num(c)), 20);
        if (!sel_has(num(c))) sel_add(num(c));
    }
}

// Puts the selected nodes under a new empty placed at the mean of their stored positions. Two
// passes are needed: the mean must be complete before any position is rewritten.
void group_selected() {
    Value ids = sel_ids();
    double n = rt::length(ids);
    if (n == 0) return;
    undo_push();
    double g = rt::nd_add(rt::text("empty"), rt::text("Group"), 0);
    Value gid = rt::nd_id(g);
    static constexpr std::string_view kPos[3] = {"px", "py", "pz"};
    double centre[3] = {0, 0, 0};
    for (const Value& id : list_items(ids)) {
        double row = rt::nd_find(id);
        if (row < 0) continue;
        for (int a = 0; a < 3; a++) centre[a] += rt::to_num(rt::nd_get(row, kPos[a]));
    }
    for (int a = 0; a < 3; a++) {
        centre[a] /= n;
        rt::nd_set(g, kPos[a], num(centre[a]));
    }
    for (const Value& id : list_items(ids)) {
        double row = rt::nd_find(id);
        if (row < 0) continue;
        rt::nd_set(row, "par", gid);
        // Positions become relative to the group: nodes at px 2 and 6 give a centre of 4 and end
        // up at -2 and 2.
        for (int a = 0; a < 3; a++)
            rt::nd_set(row, kPos[a], num(rt::to_num(rt::nd_get(row, kPos[a])) - centre[a]));
    }
    // The group replaces its members as the selection, so a following edit acts on the group.
    sel_set(gid);
}

}  // namespace editor
