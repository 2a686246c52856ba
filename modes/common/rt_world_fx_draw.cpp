// Effect drawing through the platform's native 3-D operations: decal squares, particle
// boxes, flash lights and muzzle flashes. Nothing here projects; a platform without
// native 3-D accepts the calls and draws nothing.
#include <string_view>

#include "modes/common/rt_list_view.h"
#include "modes/common/rt_world.h"
#include "modes/common/rt_world_keys.h"
#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_game_keys.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

using rt::c_rgb;

constexpr double kThin = 0.006;

void decal(double now, double x, double y, double z, double f, double k, double s, double t) {
    if (k == 0) {  // bullet hole
        fx_box(c_rgb(22, 20, 18), x, y, z, f, s);
    } else if (k == 1) {  // blood splat: two drops run down from it, sideways only in the face's plane
        double u = f < 1.5 ? 0 : 0.6 * s, w = f > 3.5 ? 0 : 0.4 * s;
        double u2 = f < 1.5 ? 0 : 0.5 * s, w2 = f > 3.5 ? 0 : 0.3 * s;
        fx_box(c_rgb(110, 4, 6), x, y, z, f, s);
        fx_box(c_rgb(90, 0, 4), x + u, y + 0.5 * s, z + w, f, 0.45 * s);
        fx_box(c_rgb(130, 10, 10), x - u2, y + 0.9 * s, z - w2, f, 0.3 * s);
    } else if (k == 2) {  // scorch mark
        fx_box(c_rgb(12, 10, 10), x, y, z, f, s);
        fx_box(c_rgb(35, 30, 26), x, y, z, f, 1.4 * s);
    } else {  // blood pool, from 8 % to full size over 4 seconds
        double g = (now - t) / 4;
        if (g < 0.08) g = 0.08;
        if (g > 1) g = 1;
        fx_box(c_rgb(95, 2, 4), x, y, z, f, s * g);
        fx_box(c_rgb(70, 0, 2), x + 0.3 * s * g, y, z - 0.2 * s * g, f, 0.7 * s * g);
    }
}

void particle(double x, double y, double z, double k, double l) {
    if (k == 0) {
        fx_flat(c_rgb(150, 6, 8), x, y, z, 0.035, 0.035, 0.035, 0, 0);
    } else if (k == 1) {
        fx_flat(c_rgb(255, 220, 120), x, y, z, 0.02, 0.02, 0.02, 0, 0);
    } else if (k == 2) {  // casings and chips tumble as their life runs down
        fx_flat(c_rgb(200, 160, 60), x, y, z, 0.012, 0.012, 0.03, 9 * l, 5 * l);
    } else if (k == 3) {
        fx_flat(c_rgb(90, 90, 95), x, y, z, 0.06, 0.06, 0.06, 4 * l, 3 * l);
    } else {  // smoke grows from 0.15 at birth (life 1.2)
        double c = 0.15 + (1.2 - l) * 0.4;
        fx_flat(c_rgb(60, 60, 64), x, y, z, c, c, c, l, 0);
    }
}

}  // namespace

void fx_flat(double colour, double x, double y, double z, double sx, double sy, double sz, double a, double b) {
    rt::plat_color(colour);
    rt::plat_shape({"box", x, y, z, sx, sy, sz, a, b, 0, 0});
}

void fx_box(double colour, double x, double y, double z, double face, double size) {
    if (face < 1.5) fx_flat(colour, x, y, z, kThin, size, size, 0, 0);
    else if (face < 3.5) fx_flat(colour, x, y, z, size, kThin, size, 0, 0);
    else fx_flat(colour, x, y, z, size, size, kThin, 0, 0);
}

void fx_draw() {
    double now = rt::get(rt::keys::game_t);
    {
        ListView x{keys::dc_x}, y{keys::dc_y}, z{keys::dc_z}, f{keys::dc_f};
        ListView k{keys::dc_k}, s{keys::dc_s}, t{keys::dc_t};
        for (size_t i = 0; i < x.size(); i++)
            decal(now, x.num(i), y.num(i), z.num(i), f.num(i), k.num(i), s.num(i), t.num(i));
    }
    ListView x{keys::pt_x}, y{keys::pt_y}, z{keys::pt_z}, k{keys::pt_k}, l{keys::pt_l};
    for (size_t i = 0; i < x.size(); i++) particle(x.num(i), y.num(i), z.num(i), k.num(i), l.num(i));
}

void fx_lights_apply() {
    ListView x{keys::fl_x}, y{keys::fl_y}, z{keys::fl_z}, c{keys::fl_c}, in{keys::fl_i}, r{keys::fl_r};
    for (size_t i = 0; i < x.size(); i++) {
        double colour = c.num(i);
        rt::plat_light(x.num(i), y.num(i), z.num(i), rt::c_r(colour), rt::c_g(colour), rt::c_b(colour), in.num(i),
                       r.num(i));
    }
}

void fx_flash(double x, double y, double z, double yaw, double pitch, double s) {
    double roll = rt::rand01() * 3.14;
    fx_flat(c_rgb(255, 230, 140), x, y, z, 0.35 * s, 0.35 * s, 0.35 * s, roll, yaw);
    fx_flat(c_rgb(255, 160, 40), x, y, z, 0.08 * s, s, 0.08 * s, roll, yaw);
    fx_flat(c_rgb(255, 160, 40), x, y, z, s, 0.08 * s, 0.08 * s, roll, yaw);
    fx_flat(c_rgb(255, 200, 80), x, y, z, 0.1 * s, 0.1 * s, 0.9 * s, -pitch, yaw);
    rt::plat_blend(0);
}

}  // namespace modes
