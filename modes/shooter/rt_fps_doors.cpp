// Sliding doors: wanted by the player near the footprint or by an alert guard, kept
// shut by a lock the player has no item for, eased open and shut, lifted by their
// own height plus a gap.
#include <cmath>
#include <string>

#include "modes/common/rt_nodes.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "modes/shooter/rt_fps_tags.h"
#include "modes/shooter/rt_guard.h"
#include "modes/shooter/rt_guard_keys.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

// Squared distance from (x, z) to the door's footprint; 0 inside.
double footprint_d2(double row, double x, double z) {
    double ex = rt::max(0, std::fabs(x - ncol(row, "px")) - ncol(row, "sx"));
    double ez = rt::max(0, std::fabs(z - ncol(row, "pz")) - ncol(row, "sz"));
    return ex * ex + ez * ez;
}

bool alert_guard_near(double row) {
    for (double j = 0; j < rt::list_len(keys::gd_node); j++) {
        double st = rt::to_num(gget(j, "st"));
        if (!(st > 0.5 && st < 1.5)) continue;
        double g = rt::to_num(gget(j, "node"));
        if (footprint_d2(row, ncol(g, "px"), ncol(g, "pz")) < 3) return true;
    }
    return false;
}

}  // namespace

void fps_doors(double dt) {
    double x0 = rt::get(keys::fp_x), z0 = rt::get(keys::fp_z);
    double n = node_rows();
    for (double row = 0; row < n; row++) {
        if (!ncol_is(row, "tag", tags::door)) continue;
        bool want = footprint_d2(row, x0, z0) < 4.4;
        if (!want) want = alert_guard_near(row);
        Value lock = rt::nd_ex(row, "lock", rt::empty_text());
        std::string msg_key = keys::indexed(keys::door_msg, row);
        if (want && rt::length(lock) > 0 && !fps_has_item(lock)) {
            if (rt::get(msg_key, 0) < 0.5) {
                rt::put(keys::fp_msg, rt::add(rt::text("This door needs the "), lock));
                rt::put(keys::fp_msg_t, 3.5);
                rt::put(msg_key, 1);
            }
            want = false;
        } else if (!want) {
            rt::put(msg_key, 0);
        }
        std::string o_key = keys::indexed(keys::door_o, row);
        double o = rt::get(o_key, 0);
        if (o < 0.01 && want)
            rt::plat_sfx(ncol(row, "px"), ncol(row, "py"), ncol(row, "pz"), 12, 180, 0.25, 0.4, "saw");
        o = want ? rt::clampf(o + 2.6 * dt, 0, 1) : rt::clampf(o - 1.6 * dt, 0, 1);
        rt::put(o_key, o);
        double closed = rt::get(keys::indexed(keys::door_y, row), ncol(row, "py"));
        rt::nd_set(row, "py", rt::num(closed - o * (2 * ncol(row, "sy") + 0.05)));
    }
}

}  // namespace modes
