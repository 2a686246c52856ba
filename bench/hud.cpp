// One frame of a menu HUD and one tick of a busy cutscene. The HUD: 20 panels, each
// with a label bound to a game variable and a game string, two buttons and a bar (100
// nodes, one selected button) drawn with a null raster on a 1280x720 view. The
// cutscene: 120 clips (camera moves, screen effects, node moves, dialog lines, events)
// ticked forwards. Prints the time per frame and store lookups per frame.
//   bench_hud            all figures
//   bench_hud hud N      N HUD frames (for whole-process timing)
//   bench_hud cut N      N cutscene ticks
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "bench/bench.h"
#include "desktop/system_register.h"
#include "host/rt_doubles.h"
#include "kernel/kernel_init.h"
#include "rt/rt_cut.h"
#include "rt/rt_hud.h"
#include "rt/rt_hud_keys.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/run_context.h"

using namespace kernel;
using namespace runtime;
using namespace host;

namespace {

using namespace rt;

double add(std::string_view kind, double x, double y, double w, double h, double par, double a) {
    double row = nd_add(text(kind), text(kind), par);
    nd_set(row, "px", num(x));
    nd_set(row, "py", num(y));
    nd_set(row, "w", num(w));
    nd_set(row, "h", num(h));
    nd_set(row, "a", num(a));
    return row;
}

void build_hud() {
    nd_use("h");
    sc_new(text("Hud"), text("2d"));
    for (int p = 0; p < 20; p++) {
        double panel = add("panel", (p % 5) * 250, (p / 5) * 170, 240, 160, 0, 0.9);
        double pid = to_num(nd_id(panel));
        double label = add("label", 10, 10, 220, 24, pid, 18);
        nd_set(label, "txt", text("Score {} {$player}"));
        nd_set(label, "tag", text("score"));
        double b1 = add("button", 10, 40, 100, 36, pid, 14);
        nd_set(b1, "txt", text("Start"));
        double b2 = add("button", 120, 40, 100, 36, pid, 14);
        nd_set(b2, "txt", text("Options"));
        nd_set(b2, "ex", text("style=text"));
        add("bar", 10, 120, 220, 16, pid, 70);
        if (p == 0) put(keys::menu_sel.name, nd_id(b1));
    }
    put("gv_score", 1234.5);
    put("gs_player", text("Pobi"));
}

void build_cut() {
    nd_use("");
    sc_new(text("Cut"), text("cutscene"));
    for (int i = 0; i < 10; i++) {
        double id = to_num(nd_id(nd_add(text("box"), text("N"), 0)));
        for (int k = 0; k < 2; k++) clip_add(text("anim"), i + k * 5, 3, text("moveto"), text(""), text(""),
                                             text("1,2,3"), id, text("quad_out"));
    }
    for (int i = 0; i < 20; i++) {
        clip_add(text("camera"), i, 1, text("move"), text(""), text(""), text("0,0,0,0,0,2;1,1,1,1,1,4"), 0,
                 text("smooth"));
        clip_add(text("fx"), i, 0.5, text(i % 2 ? "flash" : "letterbox"), text(""), text(""), text("1"), 0,
                 text(""));
        clip_add(text("dialog"), i, 1, text("say"), text("Coda"), text("A line of dialog."), text(""), 0, text(""));
        clip_add(text("event"), i + 0.5, 1, text("call"), text("hook"), text(""), text(""), 0, text(""));
    }
    for (int i = 0; i < 20; i++)
        clip_add(text("audio"), i, 1, text("play"), text(""), text("sfx.wav"), text("1"), 0, text(""));
}

void hud_frame(int) {
    nd_use("h");
    hud_draw(-1, 0, 0, 1, num(1));
}

void cut_frame(int n) {
    nd_use("");
    cut_tick((n % 1200) / 60.0, true);
}

template <class F>
void print_frame(const char* what, F&& f, int frames) {
    f(0);
    uint64_t l0 = store_lookups();
    f(1);
    double lookups = double(store_lookups() - l0);
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < frames; n++) f(n);
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / frames;
    std::printf("%-30s %9.1f us/frame  %7.0f lookups/frame\n", what, us, lookups);
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    kernel_ensure_init();
    RunContext ctx;
    RunContextScope scope(ctx);
    RecordingRaster null_raster;
    null_raster.record = false;
    UseRaster use{null_raster};
    ScriptedInput input;
    UseInput use_input{input};
    build_hud();
    build_cut();
    std::string_view mode = argc > 1 ? argv[1] : "";
    int frames = argc > 2 ? std::atoi(argv[2]) : 2000;
    if (mode.empty() || mode == "hud") print_frame("HUD, 100 nodes (null raster)", hud_frame, frames);
    if (mode.empty() || mode == "cut") print_frame("cutscene, 120 clips", cut_frame, frames);
    return 0;
}
