// `vesk`: the Vesk language on the host. `vesk run FILE [ARGS...]` enters the file's
// folder into the file table of the image and goes through the same runner as the
// system's shell; `vesk eval SOURCE` and `vesk demo` run source text directly.
// A program's window shows in an SDL2 window when a display is available.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "lang/loader.h"
#include "lang/runner.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"

namespace {

// How much of the folder around a program is entered: sources and the data files a
// program reads are small, and a program started from a big folder must not load it all.
constexpr int kMaxDepth = 8;
constexpr uint64_t kMaxFileBytes = 4u << 20;
constexpr uint64_t kMaxTotalBytes = 64u << 20;

// Enters the regular files below the folder (hidden entries skipped) under their paths
// relative to where vesk was started, within the bounds above and the table's limit.
void enter_folder(const std::string& host_dir, const std::string& table_dir, int depth,
                  uint64_t& total) {
    if (depth > kMaxDepth) return;
    DIR* d = opendir(host_dir.empty() ? "." : host_dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue;
        std::string host_path = host_dir.empty() ? name : host_dir + "/" + name;
        std::string table_path = table_dir.empty() ? name : table_dir + "/" + name;
        struct stat st;
        if (stat(host_path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            enter_folder(host_path, table_path, depth + 1, total);
        } else if (S_ISREG(st.st_mode) && embedded_count() < kEmbeddedFileLimit &&
                   static_cast<uint64_t>(st.st_size) <= kMaxFileBytes &&
                   total + st.st_size <= kMaxTotalBytes) {
            std::ifstream in(host_path, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            total += bytes.size();
            embedded_add_owned(table_path, std::move(bytes));
        }
    }
    closedir(d);
}

int report(const std::optional<std::string>& error) {
    std::fflush(stdout);
    if (!error) return 0;
    std::fprintf(stderr, "%s\n", error->c_str());
    return 1;
}

constexpr const char* kUsage =
    "usage: vesk [--headless] run <file.vesk> [args]   run a program\n"
    "       vesk [--headless] eval <source>            run one line of Vesk\n"
    "       vesk [--headless] demo                     a built-in test program\n"
    "       vesk --help                                this text\n"
    "A program's window shows in a window of its own when a display is available;\n"
    "--headless (or VESK_HEADLESS=1) keeps it off the screen.\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Opens the SDL window the first time the program's window exists and presents (the
// window then pumps its own events in the same poll); it closes when the program ends.
void show_window_when_opened() {
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    const char* headless = std::getenv("VESK_HEADLESS");
    if (!display || (headless && *headless && std::string(headless) != "0")) return;
    host_usb_set_poll_hook([] {
        if (!run_context().window.exists) return;
        if (!host_window_open(1)) host_usb_set_poll_hook(nullptr);  // no window: headless
    });
}

// The kernel comes up before the program, quietly: its bring-up log is not the
// program's output.
void quiet_kernel_init() {
    host_console_echo(false);
    kernel_ensure_init();
    host_console_take();
    host_console_echo(true);
}

}  // namespace

namespace {
int run_command(int argc, char** argv);
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc >= 2 && std::string(argv[1]) == "--headless") {
        setenv("VESK_HEADLESS", "1", 1);
        argv[1] = argv[0];
        argc--, argv++;
    }
    if (argc < 2) return usage();
    quiet_kernel_init();
    show_window_when_opened();
    int status = run_command(argc, argv);
    host_window_close();
    return status;
}

namespace {

int run_command(int argc, char** argv) {
    std::string cmd = argv[1];
    if (cmd == "run" && argc >= 3) {
        // A project folder is entered itself, a file with the folder around it.
        std::string path = normalize_path("", argv[2]);
        struct stat st;
        bool is_dir = stat(argv[2], &st) == 0 && S_ISDIR(st.st_mode);
        size_t slash = path.rfind('/');
        std::string folder = is_dir                          ? path
                             : slash == std::string::npos ? ""
                                                          : path.substr(0, slash);
        uint64_t total = 0;
        enter_folder((argv[2][0] == '/' ? "/" : "") + folder, folder, 0, total);
        std::vector<std::string> args(argv + 3, argv + argc);
        // The path goes to the runner as written unless the table needs it normalized,
        // so that its messages show what the user typed.
        std::string_view as_typed = argv[2];
        while (as_typed.substr(0, 2) == "./") as_typed.remove_prefix(2);
        while (!as_typed.empty() && as_typed.back() == '/') as_typed.remove_suffix(1);
        return report(run_path(as_typed == path ? argv[2] : path, args));
    }
    if (cmd == "eval" && argc == 3) return report(run_source(argv[2]));
    if (cmd == "demo" && argc == 2) return report(run_source(demo_source()));
    return usage();
}

}  // namespace
