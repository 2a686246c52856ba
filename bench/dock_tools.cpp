// The dock's tool tabs at their heaviest: the script editor on a 5,000-line script
// (the cursor mid-file, the code view focused), the Build & Export tab's six target
// cards and the console with 400 lines, each tab's time per frame in the dock of a
// 1360 x 820 window.
//   bench_dock_tools      500 frames of each tab (after a first one shown apart)
//   bench_dock_tools N    N frames
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "desktop/system_register.h"
#include "editor/app.h"
#include "editor/dock_tools.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/script_files.h"
#include "host/host_board.h"
#include "host/host_program.h"
#include "rt/core.h"
#include "rt/store.h"
#include "rt/value.h"
#include "runtime/embedded_files.h"
#include "runtime/paths.h"

using namespace board;
using namespace runtime;
using namespace host;

namespace {

using Clock = std::chrono::steady_clock;

// 5,000 lines of a script's usual shapes: functions, comments, blank lines, bodies.
std::vector<uint8_t> big_script() {
    std::string s;
    for (int i = 0; i < 5000; i++) {
        switch (i % 8) {
            case 0: s += "fn big_step" + std::to_string(i) + "(i, dt) {\n"; break;
            case 1: s += "    # move the node a little each frame\n"; break;
            case 7: s += "}\n"; break;
            case 6: s += "\n"; break;
            default: s += "    let x" + std::to_string(i) + " = nd_get(i, \"px\") + dt * " + std::to_string(i) + "\n";
        }
    }
    return {s.begin(), s.end()};
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    int frames = argc > 1 ? std::atoi(argv[1]) : 500;
    host_console_echo(false);
    host_framebuffer_size(1360, 820);
    quiet_kernel_init();
    embedded_add_builtin_assets();
    fs_set_current_folder(std::string());
    embedded_add_owned("proj/veskdev.toml", {'n', 'a', 'm', 'e', '=', 'B', '\n'});
    embedded_add_owned("proj/scripts/big.vesk", big_script());
    host_console_take();

    editor::EditorRun run;
    editor::app_start(run);
    rt::put(editor::keys::proj_root, rt::text("proj"));
    editor::script_open("proj/scripts/big.vesk");
    rt::put(editor::keys::ed_cur, 2500.0);
    rt::put(editor::keys::ed_scroll, 2490.0 * 16);
    editor::put_text(editor::keys::focus, "code");
    for (int i = 0; i < 400; i++) editor::log("Build script written: proj/build_win.bat   line " + std::to_string(i));

    // The dock below the view of a 1360 x 820 window: 1360 wide, 239 high.
    const double W = 1360, H = 239, Y = 820 - 22 - 240 + 1;
    struct Tab {
        const char* name;
        void (*draw)(double, double, double, double);
        double total = 0, worst = 0;
    } tabs[] = {{"script editor", editor::script_panel}, {"build & export", editor::build_panel},
                {"console", editor::log_panel}};
    auto draw = [&](Tab& t, bool counted) {
        rt::u_begin();
        auto at = Clock::now();
        t.draw(0, Y, W, H);
        double ms = ms_since(at);
        rt::u_end();
        if (counted) {
            t.total += ms;
            t.worst = std::max(t.worst, ms);
        }
        return ms;
    };
    std::printf("script lines %d, log lines %d\n", static_cast<int>(rt::list_len(editor::keys::ed_lines)),
                static_cast<int>(rt::list_len(editor::keys::log)));
    // The first frame also pays for first touches (framebuffer pages, glyphs).
    for (Tab& t : tabs) std::printf("first frame, %-15s %.3f ms\n", t.name, draw(t, false));
    for (int i = 0; i < frames; i++)
        for (Tab& t : tabs) draw(t, true);
    for (const Tab& t : tabs)
        std::printf("%-15s tab, %d frames: mean %.3f ms, worst %.3f ms\n", t.name, frames, t.total / frames, t.worst);
    return 0;
}
