// Scenes built to be slow: a 20,000-deep parent chain, 100,000 nodes as a binary tree
// and one node with a 100 KB name. Each is parsed from scene text and drawn for three
// editor frames headless at 1360x820; prints the time of the parse and of the frames.
//   bench_hostile_scenes            every scene
//   bench_hostile_scenes chain|tree|name
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "desktop/system_register.h"
#include "editor/app.h"
#include "editor/scene_files.h"
#include "editor/selection.h"
#include "host/host_board.h"
#include "host/host_program.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "runtime/embedded_files.h"
#include "runtime/paths.h"

using namespace board;
using namespace runtime;
using namespace host;

namespace {

using Clock = std::chrono::steady_clock;

std::string scene_text(int nodes, const std::function<std::string(int)>& node_line) {
    std::string text = "veskdev-scene|v=1\nscene|name=Hostile\n";
    for (int i = 1; i <= nodes; i++) text += node_line(i) + "\n";
    return text;
}

void run(const char* what, const std::string& text, editor::EditorRun& run) {
    auto start = Clock::now();
    rt::sc_parse(text);
    editor::sel_set(rt::nd_id(rt::nd_count() - 1));
    double parse = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    for (int i = 0; i < 3; i++) editor::app_frame(run);
    double frames = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%-28s %8d nodes: parse %.3f s, three frames %.3f s\n", what, static_cast<int>(rt::nd_count()),
                parse, frames);
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    std::string_view only = argc > 1 ? argv[1] : "";
    int chain_nodes = argc > 2 ? std::atoi(argv[2]) : 20000;
    host_framebuffer_size(1360, 820);
    quiet_kernel_init();
    embedded_add_builtin_assets();
    fs_set_current_folder(std::string());
    editor::EditorRun r;
    editor::app_start(r);
    editor::new_scene("3d");
    auto box = [](int i, int par) {
        return "node|id=" + std::to_string(i) + "|kind=empty|name=N" + std::to_string(i) +
               "|par=" + std::to_string(par) + "|px=1|ry=0.1";
    };
    if (only.empty() || only == "chain")
        run("20,000-deep chain", scene_text(chain_nodes, [&](int i) { return box(i, i - 1); }), r);
    if (only.empty() || only == "tree")
        run("binary tree", scene_text(100000, [&](int i) { return box(i, i / 2); }), r);
    if (only.empty() || only == "name")
        run("100 KB node name", scene_text(1, [](int) { return "node|id=1|kind=box|name=" + std::string(100000, 'W'); }),
            r);
    return 0;
}
