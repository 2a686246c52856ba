// The scene model's hot paths: writing and reading the scene text of a 500-node
// scene with 1,000 keyframes (every editor edit takes this snapshot) and the world
// positions and yaws of all its nodes, three levels deep (scene drawing, every frame).
//   bench_scene            all figures
//   bench_scene write N    N snapshots (for whole-process timing)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "desktop/system_register.h"
#include "kernel/kernel_init.h"
#include "rt/rt_scene.h"
#include "rt/value.h"

using namespace kernel;

namespace {

using namespace rt;

void build() {
    sc_new(text("Bench"), text("3d"));
    const char* kinds[] = {"box", "sphere", "empty", "label", "knot"};
    for (int i = 0; i < 500; i++) {
        // Three levels: every tenth node is top level, the next ones hang under it.
        double par = i % 10 == 0 ? 0 : (i % 10 < 5 ? i - i % 10 + 1 : i - i % 10 + 2);
        double row = nd_add(text(kinds[i % 5]), text("Node " + std::to_string(i)), par);
        nd_set(row, "px", num(i * 0.37));
        nd_set(row, "pz", num(-i * 0.21));
        nd_set(row, "ry", num(i * 0.013));
    }
    for (int k = 0; k < 1000; k++) key_add(1 + k % 500, k % 2 ? "px" : "ry", (k / 500) * 2.0, k * 0.1, text("quad_out"));
}

template <class F>
double ms_per(F&& f, int rounds) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; i++) f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / rounds;
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    kernel_ensure_init();
    build();
    std::string text_now = sc_serialize();
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) {
        for (int i = atoi(argv[2]); i > 0; i--) text_now = sc_serialize();
        return 0;
    }
    double sink = 0;
    std::printf("scene text of 500 nodes and 1,000 keys: %zu bytes\n", text_now.size());
    std::printf("sc_serialize                     %8.3f ms\n", ms_per([&] { text_now = sc_serialize(); }, 20));
    std::printf("sc_parse                         %8.3f ms\n", ms_per([&] { sc_parse(text_now); }, 20));
    std::printf("world pos and yaw, all nodes, t=1 %8.3f ms\n", ms_per([&] {
                    for (double r = 0; r < 500; r++) sink += nd_world_pos_t(r, 1).x + nd_world_yaw_t(r, 1);
                }, 5));
    std::printf("world pos and yaw, all nodes, t=-1 %6.3f ms\n", ms_per([&] {
                    for (double r = 0; r < 500; r++) sink += nd_world_pos_t(r, -1).x + nd_world_yaw_t(r, -1);
                }, 5));
    return sink == 12345 ? 1 : 0;
}
