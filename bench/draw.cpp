// One frame of a realistic scene (150 nodes: 120 primitives of every solid kind, gizmo
// and model nodes, two swarms and a knot) at 1280x720 in the game pass and the editing
// pass, with the window raster. Prints ms per frame and faces per frame, split into
// the face steps, the flush, the wire pass and the effects.
//   bench_draw          every figure
//   bench_draw game N   N game frames only (for whole-process timing)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "desktop/system_register.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "rt/rt_cam.h"
#include "rt/rt_draw.h"
#include "rt/rt_fx.h"
#include "rt/rt_scene.h"
#include "rt/rt_solid.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/run_context.h"

using namespace board;
using namespace kernel;
using namespace runtime;
using namespace gfx;

namespace {

using Clock = std::chrono::steady_clock;

// Makes exactly 150 nodes: 120 primitives, the ground, 26 others, two swarms and a knot. Nothing
// is random, so every run draws the same scene.
void build_scene() {
    using rt::num;
    using rt::text;
    rt::sc_new(text("Bench"), text("3d"));
    // Box fills three of the eight slots, so the 120 primitives are 45 boxes and 15 of each other
    // kind.
    const char* kinds[] = {"box", "sphere", "cylinder", "cone", "capsule", "torus", "box", "box"};
    for (int i = 0; i < 120; i++) {
        double row = rt::nd_add(text(kinds[i % 8]), text("n"), 0);
        // A grid of 12 columns 2.2 apart and 10 rows 2.4 apart; i / 12 is a whole-number division.
        // Node 25 is column 1, row 2: px = -9.8 and pz = -1.2.
        rt::nd_set(row, "px", num((i % 12) * 2.2 - 12));
        rt::nd_set(row, "py", num(-0.8 - (i % 3) * 0.3));
        rt::nd_set(row, "pz", num((i / 12) * 2.4 - 6));
        rt::nd_set(row, "ry", num(i * 0.37));
        for (const char* s : {"sx", "sy", "sz"}) rt::nd_set(row, s, num(0.6 + (i % 5) * 0.1));
        // Adds 1, 2 and 3 to the three colour bytes per node. From node 59 the low byte passes 255
        // (80 + 177 = 257) and carries into the next, which still leaves every colour different.
        rt::nd_set(row, "col", num(0x304050 + i * 0x010203));
    }
    double ground = rt::nd_add(text("plane"), text("ground"), 0);
    rt::nd_set(ground, "sx", num(16));
    rt::nd_set(ground, "sz", num(16));
    const char* others[] = {"light", "camera", "spawn", "trigger", "audio", "model", "actor", "empty", "text3d", "midi"};
    // 26 nodes over ten kinds: the first six kinds come three times, the last four twice.
    for (int i = 0; i < 26; i++) {
        double row = rt::nd_add(text(others[i % 10]), text("g"), 0);
        rt::nd_set(row, "px", num((i % 9) * 3 - 12));
        rt::nd_set(row, "py", num(-2.5));
        rt::nd_set(row, "pz", num((i / 9) * 5 - 5));
    }
    double s1 = rt::nd_add(text("swarm"), text("stars"), 0);
    rt::nd_set(s1, "a", num(200));
    rt::nd_set(s1, "py", num(-6));
    double s2 = rt::nd_add(text("swarm"), text("cubes"), 0);
    rt::nd_set(s2, "c", num(0));
    rt::nd_set(s2, "a", num(40));
    rt::nd_set(s2, "b", num(6));
    rt::nd_set(s2, "py", num(-4));
    double k = rt::nd_add(text("knot"), text("knot"), 0);
    rt::nd_set(k, "pz", num(14));
    rt::nd_set(k, "py", num(-5));
}

// The view depends on the frame number alone, so both modes draw the same frames. The fourth orbit
// value grows by 0.002 a frame, from 0.5 to 0.698 at frame 99, so that successive frames are not
// identical.
void set_camera(int n) {
    rt::cam_viewport(0, 0, 1280, 720);
    rt::cam_orbit(0, -1, 0, 0.5 + n * 0.002, 0.45, 22, 2);
}

// The solid pass's face steps alone, as the scene pass makes them.
double face_steps(double t) {
    // Starts the queue that the shapes below fill. It is left unflushed on return, so the caller
    // can time the flush by itself and take the queue's length as the face count.
    rt::sw_solid_begin();
    double n = rt::nd_count();
    for (double row = 0; row < n; row++) {
        Value kind = rt::nd_get(row, "kind");
        // Only these seven kinds go on: the 120 primitives and the ground, 121 of the 150 nodes.
        // The lights, swarms, knot and the rest are skipped.
        if (rt::kind_is(kind, "plane") || rt::kind_is(kind, "box") || rt::kind_is(kind, "sphere") ||
            rt::kind_is(kind, "cylinder") || rt::kind_is(kind, "cone") || rt::kind_is(kind, "capsule") ||
            rt::kind_is(kind, "torus")) {
            rt::Vec3 p = rt::nd_world_pos_t(row, t);
            auto v = [&](const char* c) { return rt::to_num(rt::nd_val(row, c, t)); };
            // Position and yaw are the node's world values at time t, while the scales and the
            // other two rotations are read from the row itself.
            rt::sw_shape(kind, {p.x, p.y, p.z, v("sx"), v("sy"), v("sz"), v("rx"), rt::nd_world_yaw_t(row, t), v("rz")},
                         rt::to_num(rt::nd_colour(row)), 1, true);
        }
    }
    return rt::sw_queue_len();
}

double ms_since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    host_console_echo(false);
    kernel_ensure_init();
    WindowCanvas& c = run_context().window;
    if (!c.surface.allocate(1280, 720)) return 1;
    // The canvas is allocated and marked open by hand, so the passes have a 1280x720 surface
    // without a window being opened.
    c.exists = true;
    c.open = 1;
    build_scene();
    std::string_view mode = argc > 1 ? argv[1] : "";
    int frames = argc > 2 ? std::atoi(argv[2]) : 200;
    // Returns before any clock is read or figure printed, so a timer around the process sees the
    // set-up and the game frames only.
    if (mode == "game") {
        for (int f = 0; f < frames; f++) {
            set_camera(f);
            rt::draw_scene_game(f * 0.016);
        }
        return 0;
    }
    double game = 0, edit = 0, steps = 0, flush = 0, fx = 0, faces = 0;
    for (int f = 0; f < frames; f++) {
        set_camera(f);
        double t = f * 0.016;
        // The clock restarts before each step, so each sum holds that step alone.
        auto s = Clock::now();
        rt::draw_scene_game(t);
        game += ms_since(s);
        s = Clock::now();
        rt::draw_scene_sw(t, true, true);
        edit += ms_since(s);
        s = Clock::now();
        faces += face_steps(t);
        steps += ms_since(s);
        s = Clock::now();
        // Has to follow face_steps, which filled the queue being flushed here.
        rt::sw_solid_flush();
        flush += ms_since(s);
        s = Clock::now();
        rt::draw_effects(t, false, false);
        fx += ms_since(s);
    }
    // The sums are per-run totals in milliseconds, divided here by the frame count; a mean game
    // pass of 8 ms prints as 125 fps.
    double n = frames;
    std::printf("game pass      %8.3f ms/frame  (%.0f fps)  %.0f faces/frame\n", game / n, 1000 * n / game, faces / n);
    std::printf("editing pass   %8.3f ms/frame\n", edit / n);
    std::printf("  face steps   %8.3f ms\n", steps / n);
    std::printf("  flush        %8.3f ms\n", flush / n);
    // Worked out by subtraction, not timed: a game pass of 10 ms with 3 of face steps, 4 of flush
    // and 1 of effects leaves 2. Anything else the game pass does lands in this figure, as does
    // the noise of the other four.
    std::printf("  wire pass    %8.3f ms  (game pass less the others)\n", (game - steps - flush - fx) / n);
    std::printf("  effects      %8.3f ms\n", fx / n);
    return 0;
}
