// What the editor's roads cost in store accesses and time, headless at 1360x820.
//   bench_editor_store frame [N]  N frames (default 600) of the empty starter scene:
//                                 store accesses and time per frame
//   bench_editor_store dup [N]    "edit.dup" N times (default 500) on a 500-node scene,
//                                 one node selected: store accesses and time per action
// Run the whole process under a timer to compare builds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/system_register.h"
#include "editor/app.h"
#include "editor/commands.h"
#include "editor/scene_files.h"
#include "editor/selection.h"
#include "host/host_board.h"
#include "host/host_program.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/embedded_files.h"
#include "runtime/paths.h"

namespace {

using Clock = std::chrono::steady_clock;

void report(const char* what, int count, uint64_t lookups, Clock::time_point start) {
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%s: %d runs, %.1f store accesses and %.4f ms each\n", what, count,
                static_cast<double>(lookups) / count, ms / count);
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    std::string mode = argc > 1 ? argv[1] : "frame";
    bool dup = mode == "dup";
    int count = argc > 2 ? std::atoi(argv[2]) : dup ? 500 : 600;
    if (count <= 0) count = 1;
    board::host_framebuffer_size(1360, 820);
    host::quiet_kernel_init();
    runtime::embedded_add_builtin_assets();
    runtime::fs_set_current_folder(std::string());
    editor::EditorRun run;
    editor::app_start(run);
    editor::new_scene("3d");
    if (dup) {
        const char* kinds[] = {"box", "sphere", "cylinder", "cone", "torus"};
        while (rt::nd_count() < 500) {
            double i = rt::nd_count();
            double row = rt::nd_add(rt::text(kinds[static_cast<int>(i) % 5]), rt::text("Prim"), 0);
            rt::nd_set(row, "px", rt::num(i));
        }
        editor::sel_set(rt::nd_id(250));
    }
    editor::app_frame(run);  // the first frame loads fonts and fills caches
    uint64_t l0 = rt::store_lookups();
    Clock::time_point start = Clock::now();
    for (int i = 0; i < count; i++) {
        if (dup) editor::do_action("edit.dup");
        else editor::app_frame(run);
    }
    report(dup ? "edit.dup on 500 nodes" : "empty editor frame", count, rt::store_lookups() - l0, start);
    return 0;
}
