// `vesk`: the Vesk language on the host. `vesk run FILE [ARGS...]` lets the file layer
// read the file's folder from the real file system and goes through the same runner as
// the system's shell; `vesk eval SOURCE` and `vesk demo` run source text directly.
// A program's window shows in an SDL2 window when a display is available.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/path.h"
#include "desktop/system_register.h"
#include "host/host_board.h"
#include "host/host_folder_card.h"
#include "host/host_program.h"
#include "kernel/kernel_init.h"
#include "kernel/start_picture.h"
#include "lang/loader.h"
#include "lang/runner.h"
#include "lang/version.h"
#include "runtime/embedded_files.h"
#include "runtime/paths.h"
#include "runtime/run_context.h"

using namespace base;
using namespace board;
using namespace kernel;
using namespace runtime;
using namespace lang;
using namespace host;

namespace {

// Lets the file layer see the folder around the program (a project folder itself) on
// demand. Card paths are the shell's paths normalised: the base is the host folder
// from which they resolve, so "../x.vesk" and "/tmp/a/x.vesk" both name the program.
void open_program_folder(const std::string& typed) {
    char cwd[PATH_MAX];
    std::string here = getcwd(cwd, sizeof cwd) ? cwd : "/";
    std::string host = "/" + split_path(typed[0] == '/' ? typed : here + "/" + typed);
    std::string card = split_path(typed);
    struct stat st;
    bool is_dir = stat(typed.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    auto parent = [](const std::string& p) {
        size_t slash = p.rfind('/');
        return slash == std::string::npos ? std::string() : p.substr(0, slash);
    };
    std::string folder = is_dir ? host : parent(host);
    if (folder.empty()) folder = "/";
    std::string card_folder = is_dir ? card : parent(card);
    std::string base = folder;
    if (!card_folder.empty() && base.size() > card_folder.size() &&
        base.compare(base.size() - card_folder.size(), card_folder.size(), card_folder) == 0)
        base.resize(base.size() - card_folder.size() - 1);
    if (base.empty()) base = "/";
    // A program at the card's root would run with no folder of its own, and write to the
    // home folder: the root moves one up and the program's folder becomes the current one.
    if (card_folder.empty() && folder != "/") {
        base = parent(folder);
        if (base.empty()) base = "/";
        fs_set_current_folder(folder.substr(folder.rfind('/') + 1));
    }
    host_folder_card_install(base, folder);
}

int report(const std::optional<std::string>& error) {
    std::fflush(stdout);
    if (!error) return 0;
    std::fprintf(stderr, "%s\n", error->c_str());
    return 1;
}

constexpr const char* kUsage =
    "usage: vesk [--headless] run <file.vesk> [args]   run a program\n"
    "       vesk [--headless] eval <source>            run one line of Vesk, a whole program:\n"
    "                  vesk eval 'bind main = do { print(1 + 2) }'\n"
    "       vesk [--headless] demo                     a built-in test program\n"
    "       vesk --help                                this text\n"
    "       vesk --version                             the language's version\n"
    "A program's window shows in a window of its own when a display is available;\n"
    "--headless (or VESK_HEADLESS=1) keeps it off the screen.\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

namespace {
int run_command(int argc, char** argv);
}  // namespace

int main(int argc, char** argv) {
    desktop::system_register();
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::printf("vesk %.*s\n", int(lang::kVeskVersion.size()), lang::kVeskVersion.data());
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
        open_program_folder(argv[2]);
        std::vector<std::string> args(argv + 3, argv + argc);
        // The path goes to the runner as typed, so that its messages show it.
        int status = report(run_path(argv[2], args));
        host_folder_card_remove();
        return status;
    }
    if (cmd == "eval" && argc == 3) return report(run_source(argv[2]));
    if (cmd == "demo" && argc == 2) return report(run_source(demo_source()));
    return usage();
}

}  // namespace
