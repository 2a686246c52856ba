// demo_projects DIR: builds the editor's four demo projects under DIR/projects with the
// editor's own generators, as File > Open Demo would on a platform that writes files
// (this system's does not). The build runs it for build/host/projects, so that
// `veskdev --project build/host/projects/VeskBreaker --play` opens one. The level demo
// is made without its converted meshes, which only an outside tool writes. Every
// project starts rand from one seed: the same tool makes the same projects.
#include <cstdio>
#include <filesystem>
#include <string>

#include "desktop/system_register.h"
#include "editor/demos/demos.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "host/host_board.h"
#include "host/host_folder_card.h"
#include "host/host_program.h"
#include "host/plat_fakes.h"
#include "runtime/embedded_files.h"
#include "runtime/paths.h"
#include "runtime/run_context.h"
#include "runtime/state_store.h"

namespace {

constexpr uint64_t kSeed = 0x5eed;

struct Demo {
    const char* name;
    bool (*build)();
};

constexpr Demo kDemos[] = {
    {"VeskAgent", editor::demo_agent_build},
    {"VeskBreaker", editor::demo_breaker_build},
    {"PobiStory", editor::demo_story_build},
    {"OrvaneZH", editor::demo_ovz_build_unconverted},
};

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_projects DIR   (writes DIR/projects/<demo>)\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    std::string root = std::filesystem::absolute(argv[1], ec).lexically_normal().string();
    if (!std::filesystem::is_directory(root, ec)) {
        std::fprintf(stderr, "demo_projects: cannot make the folder %s\n", argv[1]);
        return 1;
    }
    host::quiet_kernel_init();
    runtime::embedded_add_builtin_assets();
    host::host_folder_card_install(root, root);
    runtime::fs_set_current_folder(std::string());
    host::FolderPlatform folder(root);
    host::UsePlatform use(folder);
    int failed = 0;
    for (const Demo& d : kDemos) {
        runtime::state_store().clear();
        runtime::run_context().rand_state = kSeed;
        // The editor's builders carry on past a failed save; the platform keeps the first.
        folder.failed_write.clear();
        bool built = d.build();
        std::string status = editor::get_text(editor::keys::status, "");
        if (built && folder.failed_write.empty()) {
            std::printf("demo_projects: %s/projects/%s: %s\n", root.c_str(), d.name, status.c_str());
            continue;
        }
        std::fprintf(stderr, "demo_projects: %s/projects/%s: not built: %s\n", root.c_str(), d.name,
                     folder.failed_write.empty() ? status.c_str() : ("cannot write " + folder.failed_write).c_str());
        failed++;
    }
    host::host_folder_card_remove();
    // What was said must have reached its file too.
    if (std::fflush(stdout) != 0) return 1;
    return failed ? 1 : 0;
}
