// The native scene pass, for a platform that draws 3-D itself: frame state, lights,
// the nodes as native shapes, models and effects, the modes' worlds, then the text
// nodes as software labels over the closed frame. This target never runs it.
#include <cmath>

#include "rt/core.h"
#include "rt/plat_os.h"
#include "rt/rt_cam.h"
#include "rt/rt_cam_wire.h"
#include "rt/rt_data.h"
#include "rt/rt_draw.h"
#include "rt/rt_fx.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/rt_solid.h"
#include "rt/value.h"

namespace rt {

namespace {

bool is_any(const Value& v, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (kind_is(v, n)) return true;
    return false;
}

// Scene options are read as text, so the default is passed as text as well and both take the same
// way through to_number.
double num_opt(std::string_view key, std::string_view dflt) { return to_number(sc_ex(key, text(dflt))); }

void frame_state() {
    plat_3d_begin(sc_get("amb", num(0.25)));
    Value mode = sc_ex("mode", empty_text());
    bool depth = false;
    // These three modes turn depth on by default; a "depth" option in the scene overrides the
    // default in either direction.
    for (Mode m : {Mode::brick, Mode::orva, Mode::story}) depth = depth || kind_is(mode, mode_name(m));
    plat_depth(num_opt("depth", depth ? "1" : "0"));
    Value fog = nums_parse(display(sc_ex("fog", empty_text())));
    std::span<const Value> v = list_items(fog);
    // Fog needs five numbers, and further ones are ignored. With fewer, zeros are sent explicitly,
    // so values set for an earlier scene do not stay in force. The span looks into `fog`, which
    // must outlive these calls.
    if (v.size() >= 5) plat_fog(v[0], v[1], v[2], v[3], v[4]);
    else plat_fog(0, 0, 0, 0, 0);
    plat_shade(num_opt("shade", "1"), num_opt("rim", "0.12"), c_parse(sc_ex("rimcol", text("115,217,255"))));
}

// Sends each shown light node with its place and its "a" and "b" as animated at t; the colour is
// the stored one.
void lights(double n, double t) {
    int count = 0;
    for (double row = 0; row < n; row++) {
        if (!kind_is(nd_get(row, "kind"), "light") || !(to_num(nd_get(row, "vis")) > 0.5)) continue;
        Vec3 p = nd_world_pos_t(row, t);
        double c = to_num(nd_colour(row));
        plat_light(p.x, p.y, p.z, c_r(c), c_g(c), c_b(c), nd_val(row, "a", t), nd_val(row, "b", t));
        count++;
    }
    // A warm default light for a scene with no shown light node. Lights added later by the hook or
    // the modes are not counted, so it is sent beside them.
    if (count == 0) plat_light(4, -8, -4, 255, 245, 230, 2.5, 30);
}

void model_or_placeholder(double row, const Value& kind, const Vec3& p, double yaw, double sx, double sy,
                          double sz, double t) {
    double h = model_handle(nd_get(row, "src"));
    bool actor = kind_is(kind, "actor");
    if (h >= 0) {
        double hue = to_number(nd_ex(row, "hue", text("0")));
        // The hue turns with time and is shifted per row, so equal models differ: at t = 2, hue
        // 0.5 and row 3 it is 1 + 3.771 = 4.771.
        if (hue != 0) plat_mesh_hue(t * hue + row * 1.257, to_number(nd_ex(row, "gain", text("1.1"))));
        // An actor's position is the middle of its capsule, so its model goes sy further along y,
        // to the capsule's end. Only sx scales the model and only yaw turns it.
        plat_model_draw(h, p.x, p.y + (actor ? sy : 0), p.z, sx, yaw);
        // The hue setting outlasts the draw call; without this reset the following models would be
        // tinted too.
        if (hue != 0) plat_mesh_hue(0, 1);
        return;
    }
    plat_color(nd_colour(row));
    // The ball is shifted so that it ends where the capsule would: with sy = 1 and sx = 0.4 its
    // centre is at p.y + 0.6 and its edge at p.y + 1.
    if (!actor) plat_shape({"box", p.x, p.y, p.z, sx, sy, sz, 0, yaw, 0, 0});
    else if (kind_is(nd_ex(row, "shape", empty_text()), "sphere"))
        plat_shape({"sphere", p.x, p.y + sy - sx, p.z, sx, sx, sx, 0, yaw, 0, 0});
    else plat_shape({"capsule", p.x, p.y, p.z, 0.45, sy, 0.45, 0, yaw, 0, 0});
}

void node_walk(double n, double t) {
    for (double row = 0; row < n; row++) {
        // Rows that a game mode draws itself are left out here, or they would appear twice.
        if (mode_draws_node(row)) continue;
        Value kind = nd_get(row, "kind");
        if (!(to_num(nd_get(row, "vis")) > 0.5) || nd_is_2d(kind)) continue;
        auto [p, yaw] = nd_world_t(row, t);
        double sx = to_num(nd_val(row, "sx", t)), sy = to_num(nd_val(row, "sy", t)), sz = to_num(nd_val(row, "sz", t));
        if (is_any(kind, {"box", "sphere", "cylinder", "cone", "capsule", "torus", "plane"})) {
            plat_color(nd_colour(row));
            plat_shape({kind, p.x, p.y, p.z, sx, sy, sz, nd_val(row, "rx", t), yaw, nd_val(row, "rz", t), 0});
        } else if (is_any(kind, {"model", "actor"})) {
            model_or_placeholder(row, kind, p, yaw, sx, sy, sz, t);
        } else if (kind_is(kind, "knot")) {
            draw_knot_native(row, p.x, p.y, p.z, t);
        } else if (kind_is(kind, "swarm") && eq(nd_get(row, "c"), num(2))) {
            // Only orb swarms have native shapes; cubes and discs are left to draw_swarm_sw.
            draw_swarm_native(row, p.x, p.y, p.z, t);
        }
    }
}

}  // namespace

NativeHooks& native_hooks() {
    // Built on the first call, so a module may register its hook at start-up whatever the order of
    // initialisation.
    static NativeHooks hooks;
    return hooks;
}

void draw_scene_native(double t) {
    double n = list_len(nk("id"));
    frame_state();
    lights(n, t);
    if (auto fx_lights = native_hooks().fx_lights_apply) fx_lights();
    mode_lights(Mode::brick);
    mode_lights(Mode::story);
    cam_apply_native();
    mode_world_native(Mode::orva);  // the level mesh and the fog, under the scene's nodes
    node_walk(n, t);
    if (mode_on(Mode::fps)) mode_world_native(Mode::fps);
    mode_world_native(Mode::brick);
    mode_world_native(Mode::story);
    mode_backdrop(Mode::brick);
    // Closes the 3-D frame. The labels below are software drawing and have to come after it; they
    // lie over the picture even where a nearer shape covers their node.
    plat_3d_flush();
    for (double row = 0; row < n; row++) {
        if (!kind_is(nd_get(row, "kind"), "text3d") || !(to_num(nd_get(row, "vis")) > 0.5)) continue;
        Vec3 p = nd_world_pos_t(row, t);
        // The text size grows by 8 per unit of "a" from a base of 12, so a = 1 gives 20.
        sw_label(p.x, p.y, p.z, to_num(nd_val(row, "a", t)) * 8 + 12, to_num(nd_colour(row)), nd_get(row, "txt"));
    }
}

}  // namespace rt
