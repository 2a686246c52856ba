// The editor's frame, headless at the default 1360x820: the level template plus 200
// keyed primitives, one selected, the timeline showing. Prints the mean and the worst
// frame of 1,000.
//   bench_editor        1,000 frames
//   bench_editor N      N frames
//   bench_editor N big  a level of 2,000 keyed nodes in chains of ten, 4,000 keys: 1,556
//                       primitives, 222 lights and 222 actors
//   bench_editor N empty  the starter scene alone
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/system_register.h"
#include "editor/app.h"
#include "editor/scene_files.h"
#include "editor/selection.h"
#include "editor/templates.h"
#include "host/host_board.h"
#include "host/host_program.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/embedded_files.h"
#include "runtime/paths.h"

using namespace board;
using namespace runtime;
using namespace host;

int main(int argc, char** argv) {
    desktop::system_register();
    int frames = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::string size = argc > 2 ? argv[2] : "";
    host_framebuffer_size(1360, 820);
    quiet_kernel_init();
    embedded_add_builtin_assets();
    fs_set_current_folder(std::string());
    editor::EditorRun run;
    editor::app_start(run);
    editor::new_scene("3d");
    if (size != "empty") editor::proj_tpl_level();
    const char* kinds[] = {"box", "sphere", "cylinder", "cone", "torus"};
    // The big level's groups mix lights and actors in with their props.
    const char* big_kinds[] = {"box", "sphere", "light", "cylinder", "cone", "actor", "torus", "box", "sphere"};
    int prims = size == "big" ? 2000 : size == "empty" ? 0 : 200;
    double parent = 0;
    for (int i = 0; i < prims; i++) {
        // The big level hangs its primitives in chains of ten, as grouped props are.
        if (size != "big" || i % 10 == 0) parent = 0;
        double row = rt::nd_add(rt::text(size == "big" ? big_kinds[i % 9] : kinds[i % 5]), rt::text("Prim " + std::to_string(i)), parent);
        if (size == "big") parent = rt::to_num(rt::nd_id(row));
        rt::nd_set(row, "px", rt::num((i % 20) * 1.5 - 15));
        rt::nd_set(row, "pz", rt::num((i / 20) * 1.5 - 7));
        double id = rt::to_num(rt::nd_id(row));
        rt::key_add(id, "py", 0, -1, rt::text("linear"));
        rt::key_add(id, "py", 2, -2, rt::text("sine_in_out"));
    }
    if (rt::nd_count() > 0) editor::sel_set(rt::nd_id(rt::nd_count() - 1));
    rt::put("dock_tab", 0.0);
    rt::put("tl_playing", 1.0);
    double total = 0, worst = 0;
    for (int i = 0; i < frames; i++) {
        auto start = std::chrono::steady_clock::now();
        editor::app_frame(run);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        total += ms;
        worst = std::max(worst, ms);
    }
    std::printf("editor frame 1360x820, %d nodes, %d frames: mean %.3f ms, worst %.3f ms\n",
                static_cast<int>(rt::nd_count()), frames, total / frames, worst);
    return 0;
}
