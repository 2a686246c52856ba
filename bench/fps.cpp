// One frame of a big shooter mission with the SMG firing: 30 guards, 300 solids, 60
// pickups and 20 doors. Prints fps_update alone and the whole game frame at 1280x720
// (update, software scene pass, HUD) in the window raster.
//   bench_fps          the figures
//   bench_fps N        N game frames only (for whole-process timing)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "desktop/system_register.h"
#include "host/host_board.h"
#include "host/rt_doubles.h"
#include "kernel/kernel_init.h"
#include "modes/shooter/rt_fps.h"
#include "modes/shooter/rt_fps_keys.h"
#include "modes/shooter/rt_guard.h"
#include "rt/input_source.h"
#include "rt/rt_game.h"
#include "rt/rt_game_frame.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/run_context.h"

namespace {

using namespace modes;
using rt::num;
using rt::text;
using Clock = std::chrono::steady_clock;

// Adds a node and returns its row, so the caller can set further fields. The tag serves both as
// the node's name and as its "tag" field.
double add(const char* kind, const char* tag, double x, double y, double z, double sx, double sy, double sz) {
    double row = rt::nd_add(text(kind), text(tag), 0);
    const double v[6] = {x, y, z, sx, sy, sz};
    const char* c[6] = {"px", "py", "pz", "sx", "sy", "sz"};
    // Values and column names are paired by index, so the two arrays must keep the same order.
    for (int i = 0; i < 6; i++) rt::nd_set(row, c[i], num(v[i]));
    rt::nd_set(row, "tag", text(tag));
    return row;
}

void build() {
    rt::sc_new(text("Bench"), text("3d"));
    rt::sc_set("ex", text("mode=fps;obj=kill_all,consoles_1,exit"));
    double me = add("actor", "player", 4, -0.9, 4, 0.4, 0.9, 0.4);
    rt::nd_set(me, "ry", num(0.4));
    // 300 walls, the first 20 of them doors, on a 20 x 15 grid of cells 8 apart.
    for (int k = 0; k < 300; k++) {
        // Odd and even cells swap the 3 and the 0.2, so walls alternate between the two
        // directions. Cell 47 is column 7, row 2: x = -24, z = -44, long in x and thin in z.
        double x = (k % 20) * 8 - 80, z = (k / 20) * 8 - 60;
        add("box", k < 20 ? "door" : "solid", x, -1.5, z, k % 2 ? 3 : 0.2, 1.5, k % 2 ? 0.2 : 3);
    }
    for (int g = 0; g < 30; g++) {
        // The guards stand on a spiral around the player's spot at (4, 4): the radius grows from 6
        // to 35 while the angle makes just under one turn. Guard 0 is at (10, 4).
        double row = add("actor", "guard", std::cos(g * 0.21) * (6 + g) + 4, 0, std::sin(g * 0.21) * (6 + g) + 4, 0.4, 0.9, 0.4);
        // Every third guard, ten of the 30, gets the patrol and weapon 4.
        rt::nd_set(row, "ex", text(g % 3 ? "weapon=2" : "weapon=4;patrol=0,0,10,0"));
    }
    const char* items[] = {"item=ammo", "item=armor", "item=keycard", "item=smg", "item=plans"};
    for (int p = 0; p < 60; p++) {
        // Ten columns by six rows, 6 apart, with twelve of each item.
        double row = add("box", "pickup", (p % 10) * 6 - 30, -0.3, (p / 10) * 6 + 20, 0.1, 0.1, 0.1);
        rt::nd_set(row, "ex", text(items[p % 5]));
    }
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    board::host_console_echo(false);
    kernel::kernel_ensure_init();
    gfx::WindowCanvas& c = runtime::run_context().window;
    if (!c.surface.allocate(1280, 720)) return 1;
    c.exists = true;
    c.open = 1;
    host::ScriptedInput in;
    host::UseInput use(in);
    // Game time is set by hand and moved 1/60 s a frame, so the simulated step does not depend on
    // the machine's speed.
    in.clock = 100;
    in.buttons[0] = true;  // the trigger held throughout
    rt::put(rt::keys::game_embedded, 1.0);
    build();
    rt::game_scene_enter();
    fps_give(2, 240);
    fps_switch(2);
    // Runs before every update, outside the timed part in the two measured loops. Refilling the
    // magazine and clearing the reload keep the gun firing, and resetting each guard's "hp" and
    // "st" keeps the load the same from the first frame to the last.
    auto keep_firing = [] {
        rt::put(keys::fp_hp, 100);  // nobody dies in a benchmark
        rt::put(keys::fp_dead, 0);
        rt::put("fp_mag2", 30);
        rt::put(keys::fp_reload, 0);
        // The comma joins both calls into one loop body.
        for (double i = 0; i < gd_count(); i++) gset(i, "hp", 100), gset(i, "st", 1);
    };
    int frames = argc > 1 ? std::atoi(argv[1]) : 0;
    if (frames > 0) {
        for (int f = 0; f < frames; f++) {
            keep_firing();
            in.clock += 1.0 / 60;
            rt::game_frame();
        }
        return 0;
    }
    const int rounds = 300;
    double update = 0, whole = 0;
    // The first 30 of 330 rounds warm up untimed, so the sum covers exactly the 300 it is divided
    // by.
    for (int f = 0; f < rounds + 30; f++) {
        keep_firing();
        auto t0 = Clock::now();
        fps_update(1.0 / 60);
        if (f >= 30) update += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    // Carries on from the state the first loop left. The step is not passed in here, so the clock
    // has to move before each frame.
    for (int f = 0; f < rounds + 30; f++) {
        keep_firing();
        in.clock += 1.0 / 60;
        auto t0 = Clock::now();
        rt::game_frame();
        if (f >= 30) whole += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    std::printf("%-44s %10.3f ms (target under 2)\n", "fps_update, SMG firing", update / rounds);
    std::printf("%-44s %10.3f ms (target well under 16)\n", "whole game frame at 1280x720", whole / rounds);
    // A check on the figures above: a count near zero would mean the gun was not firing while they
    // were taken.
    std::printf("%-44s %10.0f\n", "shots fired", rt::get(keys::fp_shots));
    return 0;
}
