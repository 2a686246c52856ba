// Impact effects of the world: decals in a ring of 64, particles capped at 90
// (oldest dropped first), flash lights with short lives; aged by fx_update.
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "modes/common/rt_world.h"
#include "modes/common/rt_world_keys.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace modes {

namespace {

using rt::list_get;
using rt::num;

// Keeps decals, particles and flash lights as three families of parallel store lists, where one
// index is one effect. fx_decal, fx_burst and fx_light add entries, and fx_update moves and
// expires particles and lights. Decals do not age here: they stay until the ring overwrites them
// or fx_reset clears the lists. Every add or delete must touch all lists of a family, or the
// indexes no longer match.
constexpr double kDecalCap = 64;
constexpr double kParticleCap = 90;

// The order must match the values array in fx_decal, which is written to these lists by position;
// kLights pairs with fx_light in the same way.
constexpr std::string_view kDecals[] = {keys::dc_x, keys::dc_y, keys::dc_z, keys::dc_f,
                                        keys::dc_k, keys::dc_s, keys::dc_t};
constexpr std::string_view kParticles[] = {keys::pt_x,  keys::pt_y,  keys::pt_z, keys::pt_vx,
                                           keys::pt_vy, keys::pt_vz, keys::pt_l, keys::pt_k};
constexpr std::string_view kLights[] = {keys::fl_x, keys::fl_y, keys::fl_z, keys::fl_c,
                                        keys::fl_i, keys::fl_r, keys::fl_l};

template <size_t N>
void delete_index(const std::string_view (&family)[N], double i) {
    for (std::string_view key : family) rt::list_del(key, i);
}

double item(std::string_view key, double i) { return rt::to_num(list_get(key, i)); }

}  // namespace

void fx_reset() {
    for (std::string_view key : keys::fx_lists) rt::list_clear(key);
    rt::put(keys::dc_next, 0);
}

void fx_decal(double x, double y, double z, double face, double kind, double size) {
    double n = rt::list_len(keys::dc_x);
    // Each new decal sits a little further off the surface than the one before, so overlapping
    // ones do not share a plane. With 10 decals present the offset is 0.016; once the ring is full
    // it stays at 0.0376.
    double off = 0.012 + 0.0004 * n;
    // Even faces are the low bound of their axis and move towards minus, odd ones towards plus.
    // Any other face value leaves the position as it is.
    if (face == 0) x -= off;
    else if (face == 1) x += off;
    else if (face == 2) y -= off;
    else if (face == 3) y += off;
    else if (face == 4) z -= off;
    else if (face == 5) z += off;
    const double values[7] = {x, y, z, face, kind, size, rt::get(rt::keys::game_t)};
    if (n < kDecalCap) {
        for (int k = 0; k < 7; k++) rt::list_push(kDecals[k], num(values[k]));
        return;
    }
    // The counter is stored as slot + 1 and wrapped only when read: after slot 63 it holds 64,
    // which comes back as slot 0, the oldest decal.
    double slot = std::fmod(std::trunc(rt::get(keys::dc_next)), kDecalCap);
    if (!(slot >= 0)) slot = 0;  // a negative or unreadable counter starts the ring again
    for (int k = 0; k < 7; k++) rt::list_set(kDecals[k], slot, num(values[k]));
    rt::put(keys::dc_next, slot + 1);
}

void fx_burst(double x, double y, double z, double n, double kind, double dx, double dy, double dz,
              double speed, double spread) {
    for (double i = 0; i < n; i++) {
        // Dropping index 0 before each push keeps the cap even within one large burst, whose own
        // first particles may then go.
        if (rt::list_len(keys::pt_x) >= kParticleCap) delete_index(kParticles, 0);
        double s = speed * (0.5 + rt::rand01());
        rt::list_push(keys::pt_x, num(x));
        rt::list_push(keys::pt_y, num(y));
        rt::list_push(keys::pt_z, num(z));
        rt::list_push(keys::pt_vx, num(dx * s + (rt::rand01() - 0.5) * spread));
        rt::list_push(keys::pt_vy, num(dy * s + (rt::rand01() - 0.5) * spread));
        rt::list_push(keys::pt_vz, num(dz * s + (rt::rand01() - 0.5) * spread));
        // Drawn even for casings and smoke, whose life is fixed, so that each particle uses the
        // same number of random draws whatever its kind.
        double q = 0.5 + rt::rand01() * 0.6;
        rt::list_push(keys::pt_l, num(kind == 2 ? 1.6 : kind == 4 ? 1.2 : q));
        rt::list_push(keys::pt_k, num(kind));
    }
}

void fx_light(double x, double y, double z, double colour, double intensity, double radius, double life) {
    const double values[7] = {x, y, z, colour, intensity, radius, life};
    for (int k = 0; k < 7; k++) rt::list_push(kLights[k], num(values[k]));
}

void fx_update(double dt) {
    // The resting height lies 0.01 above the floor, since y grows downward.
    double ground = rt::to_num(rt::sc_get("floor", num(0))) - 0.01;
    // Running from the end keeps the indexes still to be visited valid when an entry is deleted.
    for (double i = rt::list_len(keys::pt_x) - 1; i >= 0; i--) {
        double stored = item(keys::pt_l, i);
        double l = stored - dt;
        if (l <= 0) {
            delete_index(kParticles, i);
            continue;
        }
        double k = item(keys::pt_k, i);
        // Positive is downward, so 9.8 pulls particles to the floor while smoke, with -0.6,
        // gathers upward speed.
        double vy = item(keys::pt_vy, i) + (k == 4 ? -0.6 : 9.8) * dt;
        double y = item(keys::pt_y, i) + vy * dt;
        double vx = item(keys::pt_vx, i), vz = item(keys::pt_vz, i);
        if (y > ground && k != 4) {
            if (k == 2) {  // a casing bounces
                // The bounce reverses the fall and keeps 35 % of it: landing at 2 gives -0.7,
                // upward.
                vy = -0.35 * vy;
                vx *= 0.6;
                vz *= 0.6;
            } else {
                vx *= 0.3;
                vz *= 0.3;
                vy = 0;
            }
            // The test uses the life before this step. A drop cut to 0.12 is no longer above 0.15
            // on the next update, so it runs out instead of being set back to 0.12 each time.
            if (k == 0 && stored > 0.15) l = 0.12;  // a landed blood drop soon goes
            y = ground;
        }
        rt::list_set(keys::pt_x, i, num(item(keys::pt_x, i) + vx * dt));
        rt::list_set(keys::pt_y, i, num(y));
        rt::list_set(keys::pt_z, i, num(item(keys::pt_z, i) + vz * dt));
        rt::list_set(keys::pt_vx, i, num(vx));
        rt::list_set(keys::pt_vy, i, num(vy));
        rt::list_set(keys::pt_vz, i, num(vz));
        rt::list_set(keys::pt_l, i, num(l));
    }
    for (double i = rt::list_len(keys::fl_x) - 1; i >= 0; i--) {
        double l = item(keys::fl_l, i) - dt;
        if (l <= 0) delete_index(kLights, i);
        else rt::list_set(keys::fl_l, i, num(l));
    }
}

}  // namespace modes
