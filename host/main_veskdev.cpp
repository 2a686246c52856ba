// `veskdev [options] [file]`: the editor on the host, in an SDL2 window when a display
// is available, else headless. Its files and folders are read through the file layer
// from the current folder, as `vesk run` reads a program's folder; the platform layer
// gives this system's fixed answers, except that a screenshot (the end of a --shot
// run) is written as <name>.png. Bytes on stdin arrive as serial-line keys.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/system_register.h"
#include "editor/app.h"
#include "editor/cmdline.h"
#include "editor/editor_keys.h"
#include "host/host_board.h"
#include "host/host_folder_card.h"
#include "host/host_program.h"
#include "host/veskdev_args.h"
#include "rt/plat_os.h"
#include "rt/value.h"
#include "runtime/embedded_files.h"
#include "runtime/paths.h"
#include "runtime/run_context.h"

using namespace board;
using namespace runtime;
using namespace host;

namespace {

class ShotPlatform final : public rt::Platform {
public:
    Value call(rt::PlatOp op, std::span<const Value> args) override {
        if (op == rt::PlatOp::screenshot) {
            std::string file = (args.empty() ? std::string("veskdev") : rt::display(args[0])) + ".png";
            if (!host_framebuffer_png(file)) {
                std::fprintf(stderr, "veskdev: could not write %s\n", file.c_str());
                unwritten = true;
            }
        }
        return rt::plat_fixed(op, args);
    }
    bool unwritten = false;  // a screenshot asked for is not on disk
};

constexpr const char* kUsage =
    "usage: veskdev [options] [file.vscene | file.vcut | veskdev.toml]\n"
    "  --size WxH  --project PATH  --scene PATH  --select NODE  --time SECONDS\n"
    "  --tab N  --modal NAME  --play  --shot FRAMES  --name NAME\n"
    "  --scene PATH  is looked for in the open project's folder (in the current folder with\n"
    "      no project open); an absolute PATH is taken as it is.\n"
    "  --drive \"frame,x,y,button[,keys];...\"   scripted input: from that frame on the\n"
    "      pointer is at x,y with the left button down when 1, and the keys joined by +\n"
    "      are held (\"w+lctrl\"; an empty field lets all go; Enter, \"return\", is typed\n"
    "      once, as on stdin). A driven run is exact: every frame is a step of 1/60 s and\n"
    "      rand starts from a fixed seed.\n"
    "  --seed N     rand starts from the seed turned by N (0: the fixed seed)\n"
    "  --autoplay   the game modes that can play by themselves do (game_autoplay)\n"
    "  --version    the editor's version\n"
    "A window shows when a display is available; VESK_HEADLESS=1 keeps it off the screen.\n";

constexpr const char* kHeadless =
    "veskdev: no display (or VESK_HEADLESS), so no window opens: the editor runs until Ctrl-C (or, out\n"
    "  of play, Ctrl+Q on stdin); --shot N draws N frames, writes veskdev.png and ends\n";

}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("veskdev %.*s\n", int(editor::keys::kVeskVersion.size()), editor::keys::kVeskVersion.data());
        return 0;
    }
    // A mistyped option or a missing value would otherwise start an editor that,
    // headless, never ends.
    std::string bad = veskdev_option_error(args);
    if (!bad.empty()) {
        std::fprintf(stderr, "veskdev: %s\n%s", bad.c_str(), kUsage);
        return 2;
    }
    for (const std::string& note : veskdev_notes(args)) std::fprintf(stderr, "veskdev: %s\n", note.c_str());
    editor::WindowSize size = veskdev_window(args);
    host_framebuffer_size(static_cast<uint32_t>(size.w), static_cast<uint32_t>(size.h));
    // Headless and with no frame to end at, the editor runs on with nothing to show.
    if (!window_can_show() && !veskdev_ends_by_itself(args)) std::fputs(kHeadless, stderr);
    quiet_kernel_init();
    embedded_add_builtin_assets();
    char here[PATH_MAX];
    VeskdevFolder folder = veskdev_folder(getcwd(here, sizeof here) ? here : "/", args);
    // The status line says it too, but a terminal user reads this first.
    for (const std::string& e : folder.errors) std::fprintf(stderr, "veskdev: %s\n", e.c_str());
    // A file that was there but did not open (not a scene, not text) says why as well.
    if (folder.errors.empty())
        editor::set_start_failure_report(
            [](std::string_view why) { std::fprintf(stderr, "veskdev: %.*s\n", int(why.size()), why.data()); });
    host_folder_card_install(folder.base, folder.visible);
    fs_set_current_folder(std::string());
    run_context().args = folder.args;
    // Bytes on stdin are the serial line's keys, as on the image.
    host_serial_use_stdin(true);
    show_window_when_opened();
    ShotPlatform shots;
    rt::set_platform(&shots);
    editor::EditorRun run;
    editor::app_run(run);
    rt::set_platform(nullptr);
    host_window_close();
    host_folder_card_remove();
    // The editor starts no frame without its window: the run did nothing.
    if (!run_context().window.exists) {
        std::fprintf(stderr, "veskdev: the %gx%g window could not be made\n", size.w, size.h);
        return 1;
    }
    // The editor ran, but not on the project it was given, or without the picture asked for.
    return run.start.project_refused || shots.unwritten ? 1 : 0;
}
