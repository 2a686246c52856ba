// The project importer against game folders made from arbitrary bytes: it never faults
// and always ends with a word in the status line. The input is records split at zero
// bytes, each a path in the game folder on its first line and the file's bytes after
// it; a path ending in "/" is a folder, one starting with "@" a link to the text after
// it (links that lead back up make folder loops). Dialogue, voice folders and scene
// modules of the Orvane layout come from the seeds.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/system_register.h"
#include "editor/editor_state.h"
#include "editor/import/import.h"
#include "host/host_board.h"
#include "host/host_folder_card.h"
#include "host/plat_fakes.h"
#include "rt/plat_os.h"
#include "kernel/kernel_init.h"
#include "runtime/embedded_files.h"
#include "runtime/paths.h"
#include "runtime/state_store.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kRecordLimit = 64;
constexpr size_t kPartLimit = 6;
constexpr size_t kNameLimit = 40;

// A path's parts with the empty, "." and ".." ones left out, so every record stays in
// the game folder; "" when nothing is left.
std::string inside(std::string_view path) {
    std::string out;
    size_t parts = 0;
    size_t at = 0;
    while (at <= path.size() && parts < kPartLimit) {
        size_t slash = path.find('/', at);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view part = path.substr(at, std::min(slash - at, kNameLimit));
        at = slash + 1;
        if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos) continue;
        if (!out.empty()) out += '/';
        out += part;
        parts++;
    }
    return out;
}

void make_game(const fs::path& game, std::string_view input) {
    std::error_code ec;
    fs::create_directories(game, ec);
    size_t records = 0;
    for (size_t at = 0; at < input.size() && records < kRecordLimit; records++) {
        size_t end = input.find('\0', at);
        if (end == std::string_view::npos) end = input.size();
        std::string_view record = input.substr(at, end - at);
        at = end + 1;
        size_t nl = record.find('\n');
        std::string_view head = record.substr(0, nl);
        std::string_view body = nl == std::string_view::npos ? std::string_view() : record.substr(nl + 1);
        bool link = head.starts_with("@");
        if (link) head.remove_prefix(1);
        std::string rel = inside(head);
        if (rel.empty()) continue;
        fs::path p = game / rel;
        fs::create_directories(p.parent_path(), ec);
        if (link) {
            fs::create_symlink(std::string(body.substr(0, body.find('\n'))), p, ec);
        } else if (head.ends_with("/")) {
            fs::create_directories(p, ec);
        } else {
            std::ofstream(p, std::ios::binary).write(body.data(), static_cast<std::streamsize>(body.size()));
        }
    }
}

// Every input writes a game and a whole project, hundreds of file operations: a folder in
// memory (tmpfs) where the system has one makes them about twice as fast as on a disk.
std::string memory_folder() {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
    std::string pattern = (base / "vesk-import-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static host::FolderPlatform* folder = [] {
        kernel::kernel_ensure_init();
        desktop::system_register();  // the importer reads pictures through the file source
        board::host_console_echo(false);
        runtime::embedded_add_builtin_assets();
        auto* f = new host::FolderPlatform(memory_folder());  // kept for the process's life
        static std::string made = f->root();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(made, ec);
        });
        rt::set_platform(f);
        host::host_folder_card_install(f->root(), f->root());
        return f;
    }();
    fs::path root = folder->root();
    std::error_code ec;
    fs::remove_all(root / "games", ec);
    fs::remove_all(root / "ed", ec);
    make_game(root / "games/G", std::string_view(reinterpret_cast<const char*>(data), size));
    runtime::state_store().clear();
    runtime::fs_set_current_folder(std::string());
    editor::put_text("app_root", "ed");
    editor::import_game("games/G");
    if (editor::get_text("status").empty()) abort();
    runtime::state_store().clear();
    return 0;
}
