// Pickups: walking over a live pickup node hands out a weapon, ammunition, armour or
// an inventory item, says so on the message line and hides the node.
#include <string>

#include "modes/common/rt_nodes.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "rt/plat_os.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

// Hands the pickup's goods over; false when it stays where it is.
bool take(double row) {
    Value item = rt::nd_ex(row, "item", rt::text("ammo"));
    double amount = rt::to_number(rt::nd_ex(row, "amount", rt::text("0")));
    double w = fps_wfromkey(item);
    if (w > 0) {
        if (amount <= 0) amount = 2 * fps_wget(w, "mag");
        if (fps_give(w, amount)) {
            fps_message(rt::text("Picked up a " + std::string(fps_wname(w))));
            fps_switch(w);
        } else {
            fps_message(rt::text("Picked up " + num_text(amount) + " rounds"));
        }
        return true;
    }
    std::string name = rt::display(item);
    if (name == "ammo") {
        for (double k = 1; k <= 4; k++)
            if (fps_owns(k))
                rt::put(keys::indexed(keys::fp_res, k), rt::min(fps_wget(k, "maxres"), fps_res(k) + fps_wget(k, "mag")));
        fps_message(rt::text("Picked up ammunition"));
        return true;
    }
    if (name == "armor") {
        double armour = rt::get(keys::fp_armor);
        if (armour >= 100) return false;
        rt::put(keys::fp_armor, rt::min(100, armour + (amount > 0 ? amount : 100)));
        rt::put(keys::fp_show_t, 3);
        fps_message(rt::text("Picked up body armour"));
        return true;
    }
    rt::list_push(keys::fp_items, item);
    for (char& c : name)
        if (c == '_') c = ' ';
    fps_message(rt::text("Obtained: " + name));
    return true;
}

}  // namespace

void fps_pickups() {
    double x0 = rt::get(keys::fp_x), z0 = rt::get(keys::fp_z);
    double n = node_rows();
    for (double i = 0; i < n; i++) {
        if (!ncol_is(i, "tag", "pickup") || !(ncol(i, "vis") > 0.5)) continue;
        double dx = ncol(i, "px") - x0, dz = ncol(i, "pz") - z0;
        if (!(dx * dx + dz * dz < 1.3) || !take(i)) continue;
        rt::nd_set(i, "vis", rt::num(0));
        rt::plat_sfx(ncol(i, "px"), ncol(i, "py"), ncol(i, "pz"), 50, 990, 0.2, 0.09, "sine");
    }
}

}  // namespace modes
