// Re-parenting and reordering by a drop on a hierarchy row: one checkpoint, world
// position kept.
#include <cmath>
#include <string>

#include "editor/editor_keys.h"
#include "editor/hier.h"
#include "editor/undo.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace editor {

namespace {

using rt::num;

// w expressed under parent p (a root when p names no node).
rt::Vec3 local_under(rt::Vec3 w, double p) {
    double prow = p > 0 ? rt::nd_find(num(p)) : -1;
    if (prow < 0) return w;
    rt::Vec3 pp = rt::nd_world_pos(prow);
    double a = rt::nd_world_yaw(prow);
    double dx = w.x - pp.x, dy = w.y - pp.y, dz = w.z - pp.z;
    return {std::cos(a) * dx - std::sin(a) * dz, dy, std::sin(a) * dx + std::cos(a) * dz};
}

void reparent(double row, double par, rt::Vec3 world) {
    rt::Vec3 l = local_under(world, par);
    rt::nd_set(row, "par", num(par));
    if (rt::nd_is_2d(rt::nd_get(row, "kind"))) return;  // 2-D positions are relative to the parent's box
    rt::nd_set(row, "px", num(l.x));
    rt::nd_set(row, "py", num(l.y));
    rt::nd_set(row, "pz", num(l.z));
}

}  // namespace

bool hier_inside(double id, double ancestor) {
    // At most one step per node: a parent loop that does not pass through the
    // ancestor ends the walk instead of cycling.
    double steps = rt::nd_count() + 1;
    for (double at = id; at > 0 && steps-- > 0;) {
        if (at == ancestor) return true;
        double row = rt::nd_find(num(at));
        if (row < 0) return false;
        at = rt::to_num(rt::nd_get(row, "par"));
    }
    return false;
}

double hier_drop(double dragged, double target, std::string_view position) {
    // Dropping into its own subtree would make a parent loop and hide the subtree.
    if (hier_inside(target, dragged)) return 0;
    undo_push();
    double drow = rt::nd_find(num(dragged)), trow = rt::nd_find(num(target));
    if (drow < 0 || trow < 0) return 0;
    rt::Vec3 w = rt::nd_world_pos(drow);
    if (position == "child") {
        reparent(drow, target, w);
        rt::put(std::string(keys::exp_) + rt::display(num(target)), 1.0);
        rt::nd_reorder(rt::nd_find(num(dragged)), rt::nd_find(num(target)) + 1);
    } else {
        double np = rt::to_num(rt::nd_get(trow, "par"));
        if (np != rt::to_num(rt::nd_get(drow, "par"))) reparent(drow, np, w);
        double dst = rt::nd_find(num(target)) + (position == "after" ? 1 : 0);
        rt::nd_reorder(rt::nd_find(num(dragged)), dst);
    }
    status("Moved " + rt::display(rt::nd_get(rt::nd_find(num(dragged)), "name")));
    return 0;
}

}  // namespace editor
