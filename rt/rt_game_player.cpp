#include "rt/rt_game_player.h"

#include <cmath>

#include "rt/plat_os.h"
#include "rt/rt_cam.h"
#include "rt/rt_game.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_game_script.h"
#include "rt/rt_mode.h"
#include "rt/rt_scene.h"
#include "rt/rt_scene_store.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/rt_table.h"

using namespace runtime;

namespace rt {

namespace {

using scene_store::is_text;

// A jump rises this far under the scene's gravity.
constexpr double kJumpHeight = 2.2;
// Feet this far below a top still land on it: small ledges are stepped onto.
constexpr double kStepUp = 0.08;
// A plane's half-height as a solid.
constexpr double kPlaneHalfHeight = 0.05;
// Input shorter than this moves without turning the player.
constexpr double kFacingMin = 0.05;

double col(double row, std::string_view column) { return to_num(nd_get(row, column)); }

struct Box {
    double x, y, z, hx, hy, hz;
};

enum class Solid { None, Box, Plane };

// Boxes are solid unless tagged pickup or deco, planes only when tagged solid.
Solid solid_of(double row) {
    if (!(col(row, "vis") > 0.5)) return Solid::None;
    Value kind = nd_get(row, "kind"), tag = nd_get(row, "tag");
    if (is_text(kind, "box"))
        return is_text(tag, "pickup") || is_text(tag, "deco") ? Solid::None : Solid::Box;
    if (is_text(kind, "plane")) return is_text(tag, "solid") ? Solid::Plane : Solid::None;
    return Solid::None;
}

struct Mover {
    double x, y, z, hx, hy, hz, vy;
    bool grounded;
};

// Lands the mover on the solid's top, or for a box pushes it out sideways along the
// axis it went in least (z on a tie).
void collide(Mover& m, const Box& b, bool box, double old_feet) {
    bool overlap = m.x + m.hx > b.x - b.hx && m.x - m.hx < b.x + b.hx && m.z + m.hz > b.z - b.hz &&
                   m.z - m.hz < b.z + b.hz;
    if (!overlap) return;
    double top = b.y - b.hy;
    if (old_feet <= top + kStepUp && m.y + m.hy >= top && m.vy >= 0) {
        m.y = top - m.hy;
        m.vy = 0;
        m.grounded = true;
        return;
    }
    if (!box || !(m.y + m.hy > top && m.y - m.hy < b.y + b.hy)) return;
    double pen_x = m.x > b.x ? (b.x + b.hx) - (m.x - m.hx) : (m.x + m.hx) - (b.x - b.hx);
    double pen_z = m.z > b.z ? (b.z + b.hz) - (m.z - m.hz) : (m.z + m.hz) - (b.z - b.hz);
    if (pen_x < pen_z)
        m.x = m.x > b.x ? b.x + b.hx + m.hx : b.x - b.hx - m.hx;
    else
        m.z = m.z > b.z ? b.z + b.hz + m.hz : b.z - b.hz - m.hz;
}

void hit_hooks(double p, const Mover& m, double dt) {
    Value hit = text("hit");
    double count = nd_count();
    for (double j = 0; j < count; j++) {
        if (j == p) continue;
        Value script = nd_get(j, "scr");
        if (is_text(script, "") || is_text(nd_get(j, "kind"), "trigger")) continue;
        Vec3 w = nd_world_pos(j);
        if (std::fabs(w.x - m.x) < col(j, "sx") + m.hx && std::fabs(w.z - m.z) < col(j, "sz") + m.hz &&
            std::fabs(w.y - m.y) < col(j, "sy") + m.hy)
            user_script(script, hit, j, dt, num(p));
    }
}

}  // namespace

double game_player_update(double dt) {
    double p = game_player();
    if (p < 0) return 0;
    double spd = max(0.5, col(p, "d"));

    double ax = game_axis_x(), ay = game_axis_y(), yaw = cam_yaw();
    double cy = rt_cos(yaw), sy = rt_sin(yaw);
    double mx = ax * cy + ay * sy, mz = ay * cy - ax * sy;
    double m = rt_sqrt(mx * mx + mz * mz);
    if (m > 1) {
        mx /= m;
        mz /= m;
    }

    Mover me{col(p, "px"), col(p, "py"), col(p, "pz"), col(p, "sx"), col(p, "sy"), col(p, "sz"), 0, false};
    double old_feet = me.y + me.hy;
    me.x += mx * spd * dt;
    me.z += mz * spd * dt;
    if (m > kFacingMin) nd_set(p, "ry", num(atan2(mx, mz)));

    double g = to_num(sc_get("grav", num(9)));
    me.vy = get(keys::pl_vy);
    // Both inputs are read every step, whether or not a jump can start.
    bool space = game_key_pressed("space");
    bool pad = truth(plat_gamepad_button(0));
    if (get(keys::pl_ground) > 0.5 && !mode_on(Mode::fps) && (space || pad))
        me.vy = -rt_sqrt(max(0, 2 * g * kJumpHeight));  // a negative gravity gives no jump, not NaN
    me.vy += g * dt;
    me.y += me.vy * dt;

    double fl = to_num(sc_get("floor", num(0)));
    me.grounded = me.y + me.hy >= fl;
    if (me.grounded) {
        me.y = fl - me.hy;
        me.vy = 0;
    }

    double t = get(keys::game_tl_t);
    double count = nd_count();
    for (double j = 0; j < count; j++) {
        Solid kind = j == p ? Solid::None : solid_of(j);
        if (kind == Solid::None) continue;
        Vec3 at = nd_world_pos_t(j, t);
        double hy = kind == Solid::Plane ? kPlaneHalfHeight : col(j, "sy");
        collide(me, {at.x, at.y, at.z, col(j, "sx"), hy, col(j, "sz")}, kind == Solid::Box, old_feet);
    }

    nd_set(p, "px", num(me.x));
    nd_set(p, "py", num(me.y));
    nd_set(p, "pz", num(me.z));
    put(keys::pl_vy, me.vy);
    put(keys::pl_ground, me.grounded ? 1 : 0);
    hit_hooks(p, me, dt);
    return 0;
}

}  // namespace rt
