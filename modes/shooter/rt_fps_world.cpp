// The shooter's part of the native 3-D pass: guards as box-limbed figures with their
// muzzle flashes, pickups as small spinning models over the floor, then the decals
// and particles of the world layer.
#include <cmath>

#include "modes/common/rt_list_view.h"
#include "modes/common/rt_nodes.h"
#include "modes/common/rt_world.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_guard.h"
#include "modes/shooter/rt_guard_keys.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

using rt::c_rgb;

// Body half length of a weapon pickup, by weapon 1 to 4.
constexpr double kGunLength[] = {0, 0.16, 0.24, 0.34, 0.38};

// Goes through the guard table: i is the guard's index, while nodes.num(i) is the row of its node.
// A guard with a hidden node gets neither figure nor flash.
void guards() {
    ListView nodes{keys::gd_node};
    for (size_t j = 0; j < nodes.size(); j++) {
        double i = static_cast<double>(j);
        if (!(ncol(nodes.num(i), "vis") > 0.5)) continue;
        Vec3 m = gd_figure(i);
        // The flash needs the muzzle point that gd_figure returns, so the figure is drawn first.
        if (rt::to_num(gget(i, "fl")) > 0) fx_flash(m.x, m.y, m.z, rt::to_num(gget(i, "yaw")), 0, 0.16);
    }
}

// Uses the node's x and z but takes the height from the scene's floor. The row number shifts the
// bob and the spin, so neighbouring pickups do not move in step.
void pickup(double i, double t, double floor) {
    double x = ncol(i, "px"), z = ncol(i, "pz");
    // y grows downward, so the model hovers between 0.29 and 0.41 above the floor.
    double y = floor - 0.35 - 0.06 * std::sin(2.5 * t + i);
    double spin = 1.6 * t + i;
    Value item = rt::nd_ex(i, "item", rt::text("ammo"));
    double w = fps_wfromkey(item);
    double sn = std::sin(spin), cs = std::cos(spin);
    if (w > 0) {
        double len = kGunLength[static_cast<int>(w)];
        fx_flat(c_rgb(38, 38, 44), x, y, z, 0.035, 0.05, len, 0, spin);
        // The offset runs against the heading (sn, cs), which keeps the grip behind the middle of
        // the body while the model spins.
        fx_flat(c_rgb(30, 30, 30), x - 0.3 * len * sn, y + 0.08, z - 0.3 * len * cs, 0.03, 0.07, 0.035, 0.3, spin);
        if (w == 2 || w == 3)
            fx_flat(c_rgb(50, 50, 54), x + 0.05 * sn, y + 0.1, z + 0.05 * cs, 0.025, 0.08, 0.03, 0.2, spin);
    } else if (rt::scene_store::is_text(item, "ammo")) {
        fx_flat(c_rgb(70, 90, 50), x, y, z, 0.16, 0.1, 0.11, 0, spin);
        fx_flat(c_rgb(200, 170, 60), x, y - 0.11, z, 0.1, 0.012, 0.06, 0, spin);
    } else if (rt::scene_store::is_text(item, "armor")) {
        fx_flat(c_rgb(40, 70, 140), x, y - 0.1, z, 0.2, 0.26, 0.07, 0, spin);
        fx_flat(c_rgb(70, 110, 190), x, y - 0.3, z, 0.12, 0.04, 0.072, 0, spin);
    } else if (rt::scene_store::is_text(item, "keycard")) {
        fx_flat(c_rgb(235, 235, 240), x, y, z, 0.11, 0.07, 0.008, 0, spin);
        // The stripe is a little thicker than the card, 0.009 against 0.008, so that it stands out
        // of both faces. The armour's and the disk's second boxes do the same.
        fx_flat(c_rgb(200, 40, 40), x, y - 0.03, z, 0.11, 0.015, 0.009, 0, spin);
    } else if (rt::scene_store::is_text(item, "disk")) {
        fx_flat(c_rgb(30, 30, 60), x, y, z, 0.1, 0.1, 0.012, 0, spin);
        fx_flat(c_rgb(190, 190, 200), x, y - 0.05, z, 0.06, 0.04, 0.013, 0, spin);
    } else {
        // An item with no model of its own becomes a cube that tumbles as well as spins.
        fx_flat(c_rgb(240, 200, 60), x, y, z, 0.12, 0.12, 0.12, t, spin);
    }
    // A thin plate marks the spot; it lies just above the floor so that the two surfaces do not
    // coincide.
    fx_flat(c_rgb(70, 60, 20), x, floor - 0.02, z, 0.3, 0.005, 0.3, 0, spin);
    rt::plat_blend(0);
}

}  // namespace

// Shows pickups by the same tag and vis test as fps_pickups, so one that was taken is gone from
// the drawing too. The world layer's effects come after the figures and models.
void fps_world_native() {
    if (!fps_on()) return;
    guards();
    double t = rt::get(rt::keys::game_t);
    double floor = rt::to_num(rt::sc_get("floor", rt::num(0)));
    double n = node_rows();
    for (double i = 0; i < n; i++)
        if (ncol_is(i, "tag", "pickup") && ncol(i, "vis") > 0.5) pickup(i, t, floor);
    fx_draw();
}

}  // namespace modes
