// One frame of the editor's 3-D view in wireframe: the ground grid, 200 wire boxes,
// 50 wire spheres and 200 axes gizmos (8,284 segments) under an orbit camera on a
// 1280x720 viewport. Prints the time per frame and segments per second with a null
// raster (the wire layer alone) and with the program window's raster, store lookups
// per frame, and 200 boxes drawn with the camera keys read per segment against once
// per box.
//   bench_cam            all figures
//   bench_cam null N     N frames with the null raster (for whole-process timing)
//   bench_cam real N     N frames with the window raster
#include <chrono>
#include <cstdio>

#include "bench/bench.h"
#include "desktop/system_register.h"
#include "host/host_board.h"
#include "host/rt_doubles.h"
#include "kernel/kernel_init.h"
#include "rt/rt_cam.h"
#include "rt/rt_cam_wire.h"
#include "rt/store.h"
#include "rt/theme.h"
#include "runtime/window.h"

using namespace board;
using namespace kernel;
using namespace runtime;
using namespace host;

namespace {

constexpr double segments_per_frame = 84 + 200 * 12 + 50 * 104 + 200 * 3;

rt::Xform box_at(int i) {
    double x = (i % 20) - 9.5, z = (i / 20) * 2 - 9.0;
    return {x, -0.5, z, 0.4, 0.5, 0.4, 0, i * 0.1, 0};
}

void boxes_per_shape() {
    for (int i = 0; i < 200; i++) rt::sw_box(rt::CamView::read(), box_at(i), rt::theme::kind_model, 0.8);
}

void frame(int n) {
    rt::cam_viewport(0, 0, 1280, 720);
    rt::cam_orbit(0, 0, 0, 0.6 + n * 0.001, 0.5, 25, 2);
    rt::sw_grid(20, 1, 0, rt::theme::grid_major, rt::theme::grid_minor);
    boxes_per_shape();
    for (int i = 0; i < 50; i++) {
        double x = (i % 10) * 2 - 9.0, z = (i / 10) * 3 - 6.0;
        rt::sw_sphere(rt::CamView::read(), {x, -2, z, 0.7, 0.7, 0.7, 0, 0, 0}, rt::theme::kind_trigger, 0.95);
    }
    for (int i = 0; i < 200; i++) rt::sw_axes((i % 20) - 9.5, -1.5, (i / 20) * 2 - 9.0, 0.6);
}

// The boxes alone, every edge through sw_seg, which reads the camera keys itself.
void boxes_per_segment() {
    static const rt::Vec3 c[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    static const int e[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                 {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int i = 0; i < 200; i++) {
        rt::Placement p(box_at(i));
        rt::Vec3 w[8];
        for (int k = 0; k < 8; k++) w[k] = p.place(c[k].x, c[k].y, c[k].z);
        for (const auto& ed : e) rt::sw_seg(w[ed[0]], w[ed[1]], rt::theme::kind_model, 0.8);
    }
}

template <class F>
double us_per_call(F&& f, int count) {
    for (int n = 0; n < 5; n++) f(n);
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < count; n++) f(n);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / count;
}

void print_frame(const char* what, int frames) {
    uint64_t l0 = rt::store_lookups();
    frame(0);
    double lookups = double(rt::store_lookups() - l0);
    double us = us_per_call(frame, frames);
    std::printf("%-30s %9.1f us/frame  %12.0f segments/s  %6.0f lookups/frame\n", what, us,
                segments_per_frame / us * 1e6, lookups);
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    host_console_echo(false);
    kernel_ensure_init();
    RecordingRaster null_raster;
    null_raster.record = false;

    FrameBenchArgs a = frame_bench_args(argc, argv);
    int frames = a.frames;

    if (a.null) {
        rt::set_raster(&null_raster);
        print_frame("wire frame, null raster", frames);
        if (a.all) {
            double per_seg = us_per_call([](int) { boxes_per_segment(); }, frames);
            double per_box = us_per_call([](int) { boxes_per_shape(); }, frames);
            std::printf("%-30s %9.1f us (keys read per segment) %9.1f us (once per box)\n", "200 boxes, null raster",
                        per_seg, per_box);
        }
        rt::set_raster(nullptr);
    }
    if (a.real) {
        open_window(1280, 720);
        print_frame("wire frame, window raster", a.all ? frames / 4 : frames);
    }
    return 0;
}
