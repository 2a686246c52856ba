// Launcher scripts that play the imported game in its own form, beside the rebuilt project.
#include <string>

#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/import/import.h"
#include "editor/project.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"

namespace editor {

namespace {

std::string backslashed(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

// Inside the batch file's double quotes only "%" needs doubling; a quote, CR or LF
// cannot be held there at all.
bool bat_quotable(std::string_view s) { return s.find_first_of("\"\r\n") == std::string_view::npos; }

std::string bat_percents(std::string_view s) {
    std::string out;
    for (char c : s) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

// The folder that holds the editor's root folder; "" when the root has no "/".
std::string app_parent() {
    std::string root = rt::p_norm(get_text(keys::app_root, "."));
    size_t cut = root.rfind('/');
    return cut == std::string::npos ? std::string() : root.substr(0, cut);
}

std::string interpreter() {
    std::string set = get_text(keys::vesk_exe, "");
    if (!set.empty()) return set;
    std::string built = rt::p_join(app_parent(), "vesk/target/release/vesk.exe");
    return file_exists_at(built) ? built : "vesk";
}

}  // namespace

std::string import_bat_text(std::string_view folder, std::string_view entry, std::string_view vesk) {
    if (!bat_quotable(folder) || !bat_quotable(vesk)) return "";
    std::string dir = bat_percents(backslashed(folder));
    // Quoting the whole assignment keeps "&" and the like in an install path from running.
    return "@echo off\r\n"
           "rem Plays the original game from its own folder.\r\n"
           "cd /d \"" + dir + "\"\r\n"
           "set \"VESK=" + bat_percents(backslashed(vesk)) + "\"\r\n"
           "if not exist \"%VESK%\" set VESK=vesk\r\n"
           "\"%VESK%\" run --interp " + backslashed(entry) + " %*\r\n"
           "if errorlevel 1 pause\r\n";
}

std::string import_sh_text(std::string_view folder, std::string_view entry) {
    std::string dir;
    for (char c : folder) {
        if (c == '\\' || c == '$' || c == '`' || c == '"') dir += '\\';
        dir += c;
    }
    return "#!/usr/bin/env sh\n"
           "cd \"" + dir + "\"\n"
           "${VESK:-vesk} run --interp " + std::string(entry) + " \"$@\"\n";
}

void import_write_run_original(std::string_view folder) {
    std::string entry;
    if (file_exists_at(rt::p_join(folder, "main.vesk"))) entry = "main.vesk";
    else if (file_exists_at(rt::p_join(folder, "game/main.vesk"))) entry = "game/main.vesk";
    else return;
    std::string root = proj_root();
    std::string bat = import_bat_text(folder, entry, interpreter());
    if (!bat.empty()) rt::plat_write(rt::p_join(root, "run_original.bat"), rt::text(bat));
    rt::plat_write(rt::p_join(root, "run_original.sh"), rt::text(import_sh_text(folder, entry)));
}

}  // namespace editor
