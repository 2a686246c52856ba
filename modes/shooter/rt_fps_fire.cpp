// The trigger and the shot: melee swings, pellets traced through the solids and the
// guards, bullet holes, noise that wakes guards, and hits on alarm consoles.
#include <cmath>
#include <string>

#include "modes/common/rt_nodes.h"
#include "modes/common/rt_world.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "modes/shooter/rt_fps_tags.h"
#include "modes/shooter/rt_guard.h"
#include "rt/core.h"
#include "rt/input_source.h"
#include "rt/plat_os.h"
#include "rt/rt_cam.h"
#include "rt/rt_game.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

// Turns the fire input into melee swings and shots. fps_trigger decides whether the weapon may act
// and starts a reload on an empty magazine; fps_fire then sets the cooldown, spends a round and
// traces each pellet to the nearest guard or solid. Guards take their damage through gd_hit,
// consoles through fps_console_hit. The cooldown, magazines and result counters are shared through
// the store, and the cooldown is set here but not counted down.
constexpr double kShotgun = 4;

void add(rt::NumKey k, double by) { rt::put(k, rt::get(k) + by); }

void sound(Vec3 at, double reach, double hz, double seconds, double level, std::string_view wave) {
    rt::plat_sfx(at.x, at.y, at.z, reach, hz, seconds, level, wave);
}

// Tests every guard along the aim without stopping at the first, so one swing can strike several
// within 1.7 units. Each guard struck adds a hit, while the swing counts as one shot.
void swing(Vec3 o, Vec3 f) {
    rt::put(keys::fp_punch, 1);
    sound(o, 50, 140, 0.25, 0.07, "triangle");
    for (double i = 0; i < gd_count(); i++) {
        GuardRay r = gd_ray(i, o.x, o.y, o.z, f.x, f.y, f.z);
        if (r.dist >= 0 && r.dist < 1.7) {
            gd_hit(i, r.zone, fps_wget(0, "dmg"), f.x, f.y, f.z);
            add(keys::fp_hits, 1);
        }
    }
    add(keys::fp_shots, 1);
}

}  // namespace

void fps_trigger(double w) {
    bool held = rt::input_source().mouse_down(0) || rt::game_key("lctrl") || rt::game_key("rctrl");
    bool was = rt::flag(keys::fp_trig_was);
    // Stored before the early return below, so a release is recorded too and the next press counts
    // as new.
    rt::put(keys::fp_trig_was, held ? 1 : 0);
    // An automatic weapon fires while held; the others need a fresh press. Such a press made
    // during the cooldown is lost, because the button already counts as held on the next frame.
    if (!held || !(fps_wget(w, "auto") > 0.5 || !was) || rt::get(keys::fp_cd) > 0) return;
    // Unarmed has no magazine and skips this test. With an empty reserve the 0.3 second cooldown
    // spaces out the attempts of a held automatic weapon.
    if (w > 0 && fps_mag(w) < 1) {
        if (fps_res(w) > 0) fps_reload_start(w);
        else rt::put(keys::fp_cd, 0.3);
        return;
    }
    fps_fire(w);
}

void fps_fire(double w) {
    rt::put(keys::fp_cd, fps_wget(w, "rate"));
    Vec3 o{rt::cam_x(), rt::cam_y(), rt::cam_z()};
    Vec3 f = rt::cam_forward(), r = rt::cam_right(), u = rt::cam_up();
    // Melee leaves here with its cooldown set but without spending a round, kicking the view or
    // alerting guards.
    if (w == 0) return swing(o, f);

    // There is no check for an empty magazine here: the caller must make sure of at least one
    // round, as fps_trigger does.
    rt::put(keys::indexed(keys::fp_mag, w), fps_mag(w) - 1);
    add(keys::fp_shots, 1);
    rt::put(keys::fp_kick, 1);
    rt::put(keys::fp_flash, 0.05);
    if (fps_wget(w, "silent") > 0.5) {
        sound(o, 50, 3200, 0.16, 0.05, "noise");
        gd_alert_near(o.x, o.z, 4);
    } else {
        if (w == kShotgun) sound(o, 50, 220, 0.6, 0.28, "noise");
        else sound(o, 50, 650, 0.42, 0.1, "noise");
        gd_alert_near(o.x, o.z, 26);
        fx_light(o.x + f.x, o.y + f.y, o.z + f.z, rt::c_rgb(255, 200, 110), 2.5, 8, 0.05);
    }
    Vec3 p = fps_vm_point(0.31, -0.24, 0.9);
    fx_burst(p.x, p.y, p.z, w == kShotgun ? 0 : 1, 2, r.x + u.x, r.y + u.y, r.z + u.z, 1.8, 0.8);
    // Moving faster than 0.5 widens the cone: a spread of 0.02 becomes 0.032.
    double s = fps_wget(w, "spread") * (rt::get(keys::fp_speed) > 0.5 ? 1.6 : 1);
    double dmg = fps_wget(w, "dmg");
    bool hit_any = false;
    double pellets = fps_wget(w, "pellets");
    for (double k = 0; k < pellets; k++) {
        double a = (rt::rand01() - 0.5) * 2 * s;
        double b = (rt::rand01() - 0.5) * 2 * s;
        Vec3 d{f.x + a * r.x + b * u.x, f.y + a * r.y + b * u.y, f.z + a * r.z + b * u.z};
        // The sideways offsets lengthen the direction, so it is brought back to length 1; the hit
        // point below is found by multiplying it by a distance.
        double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        d = {d.x / len, d.y / len, d.z / len};
        RayHit world = ray_world(o.x, o.y, o.z, d.x, d.y, d.z, 120);
        // The search starts at the distance of the solid, so a guard behind it cannot be chosen,
        // and each nearer guard lowers the limit. With a wall at 10 and guards at 12 and 6, the
        // one at 6 is hit.
        double guard = -1, part = 0, tmin = world.dist;
        for (double i = 0; i < gd_count(); i++) {
            GuardRay g = gd_ray(i, o.x, o.y, o.z, d.x, d.y, d.z);
            if (g.dist >= 0 && g.dist < tmin) guard = i, part = g.zone, tmin = g.dist;
        }
        if (guard >= 0) {
            gd_hit(guard, part, dmg, d.x, d.y, d.z);
            hit_any = true;
        } else if (world.hit != kRayNothing) {
            Vec3 q{o.x + d.x * world.dist, o.y + d.y * world.dist, o.z + d.z * world.dist};
            fx_decal(q.x, q.y, q.z, world.face, 0, 0.03 + rt::rand01() * 0.015);
            fx_burst(q.x, q.y, q.z, 2, 1, -d.x, -d.y, -d.z, 1.5, 2.2);
            if (k == 0) fx_burst(q.x, q.y, q.z, 1, 4, -d.x, -d.y, -d.z, 0.3, 0.2);
            if (world.hit >= 0 && ncol_is(world.hit, "tag", tags::console)) fps_console_hit(world.hit, dmg);
        }
    }
    // Counted once per shot however many pellets strike, to match fp_shots, which also rises by
    // one per shot.
    if (hit_any) add(keys::fp_hits, 1);
}

void fps_console_hit(double row, double dmg) {
    std::string key = keys::indexed(keys::con_hp, row);
    // A console with no stored health starts at 60: hits of 25 take it to 35, 10 and then -15,
    // which destroys it.
    double hp = rt::get(key, 60) - dmg;
    rt::put(key, hp);
    double px = ncol(row, "px"), py = ncol(row, "py"), pz = ncol(row, "pz");
    fx_burst(px, py, pz, 3, 1, 0, -1, 0, 2, 3);
    if (hp > 0 || !ncol_is(row, "tag", tags::console)) return;
    // The new tag makes the test above return on later hits, including further pellets of the same
    // shot, so a console is counted and announced once.
    rt::nd_set(row, "tag", rt::text(tags::wreck));
    rt::nd_set(row, "col", rt::num(rt::c_mix(ncol(row, "col"), 0, 0.75)));
    add(keys::fp_cons, 1);
    fx_burst(px, py, pz, 14, 1, 0, -1, 0, 4, 5);
    fx_burst(px, py, pz, 6, 3, 0, -1, 0, 3.5, 3);
    fx_burst(px, py - ncol(row, "sy"), pz, 4, 4, 0, -1, 0, 0.5, 0.6);
    fx_light(px, py - 1, pz, rt::c_rgb(255, 150, 60), 4, 14, 0.35);
    double floor = rt::to_num(rt::sc_get("floor", rt::num(0)));
    fx_decal(px, floor, pz, 2, 2, rt::max(ncol(row, "sx"), ncol(row, "sz")) + 0.6);
    rt::plat_sfx(px, py, pz, 12, 90, 0.8, 0.7, "noise");
    gd_alert_near(px, pz, 30);
    fps_message(rt::text("Console destroyed"));
}

}  // namespace modes
