// One busy breakout frame: 150 bricks, 8 balls at the base speed + 8, a 20-bomb chain
// going off, two laser shots in flight and 111 fragments; the ball, laser, brick and
// debris steps timed together.
//   bench_brick        the figure
//   bench_brick N      N frames (for whole-process timing)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <vector>

#include "desktop/system_register.h"
#include "kernel/kernel_init.h"
#include "modes/breakout/rt_brick.h"
#include "modes/breakout/rt_brick_keys.h"
#include "rt/rt_game_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"

namespace {

using namespace modes;
using rt::num;
using rt::text;

constexpr int kBricks = 150, kBombs = 20, kFirstBomb = kBricks - kBombs;

void build() {
    rt::sc_new(text("Bench"), text("3d"));
    // 130 bricks on a 13 x 10 grid that the balls cannot break (steel and very tough),
    // and a row of 20 bombs one unit apart along the far side.
    for (int k = 0; k < kBricks; k++) {
        double row = rt::nd_add(text("box"), text("Brick"), 0);
        bool bomb = k >= kFirstBomb;
        double x = bomb ? (k - kFirstBomb) * 0.7 - 6.65 : (k % 13) * 1.1 - 6.6;
        double z = bomb ? 18 : 6 + (k / 13) * 1.1;
        const double v[6] = {x, -0.4, z, bomb ? 0.3 : 0.5, 0.4, 0.3};
        const char* c[6] = {"px", "py", "pz", "sx", "sy", "sz"};
        for (int i = 0; i < 6; i++) rt::nd_set(row, c[i], num(v[i]));
        rt::nd_set(row, "tag", text("brick"));
        rt::nd_set(row, "ex", text(bomb ? "t=bomb" : k % 2 ? "t=steel" : "t=tough;hp=1e9"));
    }
    rt::sc_set("ex", text("mode=brick;speed=10"));
    brick_enter();
    bk_ball_del(0);
}

void top_up(int frame) {
    // Keep 8 balls at base speed + 8, 111 fragments, two shots and the chain going.
    rt::put(keys::bk_speed, 18);
    while (rt::list_len(keys::bl_x) < 8) {
        double a = rt::rand01() * 2 - 1;
        bk_add_ball(rt::rand01() * 10 - 5, 3, std::sin(a) * 18, std::cos(a) * 18);
    }
    bk_debris(0, 10, 0xffffff, 111 - rt::list_len(keys::db_x));
    while (rt::list_len(keys::lz_x) < 2) {
        rt::list_push(keys::lz_x, num(frame % 2 ? 6.9 : -6.9));
        rt::list_push(keys::lz_z, num(1));
    }
    if (rt::list_len(keys::ex_t) == 0) {
        for (int b = kFirstBomb; b < kBricks; b++) {
            rt::list_set(keys::bk_alive, b, num(1));
            rt::list_set(keys::bk_hp, b, num(1));
        }
        bk_hit_brick(kFirstBomb, 0, 18, 1);
    }
    rt::put(rt::keys::game_t, frame * 0.033);
}

double frame_steps() {
    auto start = std::chrono::steady_clock::now();
    bk_balls_step(0.033, 0, 0.6, 1.3, false);
    bk_lasers_step(0.033);
    bk_bricks_step(0.033);
    bk_debris_step(0.033);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    kernel::kernel_ensure_init();
    build();
    int frames = argc > 1 ? std::atoi(argv[1]) : 3000;
    double total = 0;
    std::vector<double> times;
    uint64_t lookups = 0;
    for (int f = 0; f < frames; f++) {
        top_up(f);
        uint64_t before = rt::store_lookups();
        double t = frame_steps();
        lookups += rt::store_lookups() - before;
        total += t;
        times.push_back(t);
    }
    std::sort(times.begin(), times.end());
    double p99 = times[times.size() * 99 / 100], worst = times.back();
    std::printf("%-40s %14.4f ms\n", "breakout frame (mean)", total / frames * 1e3);
    std::printf("%-40s %14.4f ms\n", "breakout frame (99th percentile)", p99 * 1e3);
    std::printf("%-40s %14.4f ms\n", "breakout frame (worst)", worst * 1e3);
    std::printf("%-40s %14.0f\n", "store lookups per frame", static_cast<double>(lookups) / frames);
    return 0;
}
