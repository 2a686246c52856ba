// Framing: aim the editor camera at the selection or at every 3-D node. View keys
// only; no checkpoint, no status.
#include <algorithm>

#include "editor/camera.h"
#include "editor/editor_keys.h"
#include "editor/panels.h"
#include "editor/selection.h"
#include "rt/core.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

using namespace runtime;

namespace editor {

namespace {

// The node's own stored scale, parents' scales left out.
double node_size(double row) {
    double sx = rt::to_num(rt::nd_get(row, "sx")), sy = rt::to_num(rt::nd_get(row, "sy")),
           sz = rt::to_num(rt::nd_get(row, "sz"));
    return std::max(sx, std::max(sy, sz));
}

}  // namespace

// Moves the orbit target to the node's world position and sets the distance from its size; yaw and
// pitch stay as they are. With nothing selected, or a node that is gone, the view does not change.
void focus_selected() {
    Value id = sel_main();
    if (!(rt::to_num(id) > 0)) return;
    double row = rt::nd_find(id);
    if (row < 0) return;
    if (rt::nd_is_2d(rt::nd_get(row, "kind"))) {
        // For a 2-D node the canvas pan is only reset to its origin, not centred on the node.
        rt::put(keys::c2_ox, 0.0);
        rt::put(keys::c2_oy, 0.0);
        return;
    }
    rt::Vec3 w = rt::nd_world_pos(row);
    rt::put(keys::ed_tx, w.x);
    rt::put(keys::ed_ty, w.y);
    rt::put(keys::ed_tz, w.z);
    // A node of size 1 is seen from distance 8; the upper limit of 200 takes over above size 39.4.
    rt::put(keys::ed_dist, rt::clampf(5 * node_size(row) + 3, 3, 200));
}

void zoom_all() {
    // The box starts inside out, so the first node counted replaces both corners.
    double lo[3] = {999999, 999999, 999999}, hi[3] = {-999999, -999999, -999999};
    for (double r = 0; r < rt::nd_count(); r++) {
        Value kind = rt::nd_get(r, "kind");
        if (rt::nd_is_2d(kind)) continue;
        rt::Vec3 w = rt::nd_world_pos(r);
        double s = node_size(r);
        // A plane counts with only 0.3 of its scale: scale 10 reaches 3 units from its centre.
        if (rt::display(kind) == "plane") s *= 0.3;
        double p[3] = {w.x, w.y, w.z};
        for (int a = 0; a < 3; a++) {
            // The largest scale pads all three axes, so rotation is ignored and a long thin node
            // gets a generous box.
            lo[a] = std::min(lo[a], p[a] - s);
            hi[a] = std::max(hi[a], p[a] + s);
        }
    }
    // Still inside out means no 3-D node was found. Checking x is enough, as the axes are updated
    // together.
    if (lo[0] > hi[0]) {
        view_reset_camera();
        return;
    }
    rt::put(keys::ed_tx, (lo[0] + hi[0]) * 0.5);
    rt::put(keys::ed_ty, (lo[1] + hi[1]) * 0.5);
    rt::put(keys::ed_tz, (lo[2] + hi[2]) * 0.5);
    double extent = std::max(hi[0] - lo[0], std::max(hi[1] - lo[1], hi[2] - lo[2]));
    // A lone node of size 1 has extent 2 and gets distance 6.6.
    rt::put(keys::ed_dist, std::clamp(extent * 1.3 + 4, 4.0, 400.0));
}

}  // namespace editor
