// The "play" self-test: the editor started with "--play" on a still project entered
// into the image's file table, run until it is left (Esc stops play, Ctrl+Q quits).
// The QEMU test compares its screen with the host editor's at the same size.
#include <cstdint>
#include <span>
#include <string>

#include "editor/app.h"
#include "kernel/selftest.h"
#include "runtime/embedded_files.h"
#include "runtime/paths.h"
#include "runtime/run_context.h"

extern "C" const char vesk_play_project[], vesk_play_project_end[], vesk_play_scene[], vesk_play_scene_end[];

namespace editor {

namespace {

std::span<const uint8_t> between(const char* begin, const char* end) {
    return {reinterpret_cast<const uint8_t*>(begin), static_cast<size_t>(end - begin)};
}

void play_selftest() {
    static bool entered = false;
    if (!entered) {
        // Under the current folder, where the project's root (made absolute) looks.
        std::string root = runtime::fs_join(runtime::fs_cwd(), "playfix");
        runtime::embedded_add(root + "/veskdev.toml", between(vesk_play_project, vesk_play_project_end));
        runtime::embedded_add(root + "/scenes/still.vscene", between(vesk_play_scene, vesk_play_scene_end));
        entered = true;
    }
    runtime::run_context().args = {"--project", "playfix", "--play"};
    app_main("veskos");
    runtime::run_context().args.clear();
}

kernel::SelfTest play_test("play", play_selftest);

}  // namespace

}  // namespace editor
