// One frame of a busy shooter mission: 30 alerted guards among 300 solids with full
// effect lists, the guards' update and the effects' update, and one six-pellet shot
// of the player (a world ray at 120 and the hit zones of every guard per pellet).
//   bench_guards        the figure
//   bench_guards N      N frames (for whole-process timing)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "desktop/system_register.h"
#include "kernel/kernel_init.h"
#include "modes/common/rt_world.h"
#include "modes/common/rt_world_keys.h"
#include "modes/shooter/rt_guard.h"
#include "modes/shooter/rt_guard_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace {

using namespace modes;
using rt::num;
using rt::text;

void build() {
    rt::sc_new(text("Bench"), text("3d"));
    // 300 wall pieces on a 20 x 15 grid of cells 8 apart, with gaps to walk through.
    for (int k = 0; k < 300; k++) {
        double row = rt::nd_add(text("box"), text("Wall"), 0);
        double x = (k % 20) * 8 - 80, z = (k / 20) * 8 - 60;
        const double v[6] = {x, -1.5, z, k % 2 ? 3 : 0.2, 1.5, k % 2 ? 0.2 : 3};
        const char* c[6] = {"px", "py", "pz", "sx", "sy", "sz"};
        for (int i = 0; i < 6; i++) rt::nd_set(row, c[i], num(v[i]));
        rt::nd_set(row, "tag", text("solid"));
    }
    for (int g = 0; g < 30; g++) {
        double row = rt::nd_add(text("actor"), text("Guard"), 0);
        rt::nd_set(row, "px", num(std::cos(g * 0.21) * (6 + g) + 4));
        rt::nd_set(row, "pz", num(std::sin(g * 0.21) * (6 + g) + 4));
        rt::nd_set(row, "tag", text("guard"));
        rt::nd_set(row, "ex", text(g % 3 ? "weapon=2" : "weapon=4;patrol=0_0_10_0"));
    }
    fx_reset();
    fx_solids_build();
    gd_reset();
    for (double i = 0; i < gd_count(); i++) {
        gset(i, "st", 1);
        gset(i, "lx", 4);
        gset(i, "lz", 4);
    }
}

void top_up_effects() {
    while (rt::list_len(keys::dc_x) < 64) fx_decal(1, -1, 1, 0, 0, 0.04);
    if (rt::list_len(keys::pt_x) < 90) fx_burst(0, -1, 0, 90 - rt::list_len(keys::pt_x), 1, 0, -1, 0, 2, 2);
    while (rt::list_len(keys::fl_x) < 8) fx_light(0, -2, 0, 0, 2.2, 7, 0.3);
}

void frame(double t) {
    const double px = 4 + std::sin(t), pz = 4, eye = -1.6, dt = 1.0 / 60;
    // The player's shotgun: six pellets, each a world ray and the roster's hit zones.
    for (int p = 0; p < 6; p++) {
        double a = t + p * 0.05;
        double dx = std::sin(a), dz = std::cos(a);
        RayHit wall = ray_world(px, eye, pz, dx, 0, dz, 120);
        double best = wall.dist, who = -1, zone = 0;
        for (double i = 0; i < gd_count(); i++) {
            GuardRay r = gd_ray(i, px, eye, pz, dx, 0, dz);
            if (r.dist >= 0 && r.dist < best) best = r.dist, who = i, zone = r.zone;
        }
        if (who >= 0) gd_hit(who, zone, 0.01, dx, 0, dz);
    }
    gd_update_all(dt, px, 0, pz, eye);
    fx_update(dt);
    top_up_effects();
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    kernel::kernel_ensure_init();
    build();
    top_up_effects();
    int frames = argc > 1 ? std::atoi(argv[1]) : 0;
    if (frames > 0) {
        for (int f = 0; f < frames; f++) frame(f / 60.0);
        return 0;
    }
    for (int f = 0; f < 60; f++) frame(f / 60.0);  // warm the store's keys
    const int rounds = 600;
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < rounds; f++) frame(1 + f / 60.0);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / rounds;
    std::printf("%-40s %10.3f ms/frame (target under 1)\n", "30 guards, 300 solids, full effects", ms);
    std::printf("%-40s %10.0f alive\n", "guards after the run", gd_alive_count());
    return 0;
}
