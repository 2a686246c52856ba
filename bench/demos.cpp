// Each demo project built on the writable fake from nothing, then rebuilt over itself:
// the time of one build, in which the editor draws no frame. The fake writes real files,
// so on a disk file system the rebuild also pays for overwriting them (TMPDIR=/dev/shm
// leaves the editor's own work). Args: a demo name ("agent", "ovz", "breaker" or
// "story") and a count of rebuilds for whole-process timing; no args prints every figure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/bench.h"
#include "desktop/system_register.h"
#include "editor/demos/demos.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "rt/store.h"
#include "runtime/state_store.h"

namespace {

struct Demo {
    std::string_view name;
    bool (*build)();
};
constexpr Demo kDemos[] = {{"agent", editor::demo_agent_build},
                           {"ovz", editor::demo_ovz_build},
                           {"breaker", editor::demo_breaker_build},
                           {"story", editor::demo_story_build}};

double build_ms(const Demo& d) {
    auto start = std::chrono::steady_clock::now();
    d.build();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    FolderBench folder;
    // An editor installation: its font, two tracks and their credits.
    bench_write_file(folder.root() + "/ed/assets/font.ttf", "font");
    for (std::string_view f : {"spy_running_theme.wav", "the_quiet_spy.wav", "CREDITS.txt"})
        bench_write_file(folder.root() + "/ed/assets/music/agent/" + std::string(f), "RIFF");
    bench_write_file(folder.root() + "/ed/projects/OrvaneZH/assets/levels/level00.vtm", "vtm");
    // A handful of sound effects, tracks and beat files for the breakout and the picture book.
    for (std::string set : {"breaker", "story"}) {
        for (int i = 0; i < 8; i++)
            bench_write_file(folder.root() + "/ed/assets/sfx/" + set + "/s" + std::to_string(i) + ".wav", "RIFF");
        for (int i = 1; i <= 5; i++) {
            std::string track = folder.root() + "/ed/assets/music/" + set + "/stage" + std::to_string(i);
            bench_write_file(track + ".wav", "RIFF");
            bench_write_file(track + ".beats", "0.5\n");
        }
    }
    std::string_view only = argc > 1 ? argv[1] : "";
    int count = argc > 2 ? std::atoi(argv[2]) : 1;
    for (const Demo& d : kDemos) {
        if (!only.empty() && only != d.name) continue;
        runtime::state_store().clear();
        rt::put(editor::keys::app_root, rt::text("ed"));
        double first = build_ms(d), again = 0;
        for (int i = 0; i < count; i++) again += build_ms(d);
        std::printf("demo %-6s build %.1f ms, rebuild %.1f ms (%s)\n", std::string(d.name).c_str(), first,
                    again / count, editor::get_text("status").c_str());
    }
    return 0;
}
