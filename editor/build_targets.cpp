// Writing a project's generated files, the export targets, their build scripts and
// the run command.
#include <string>

#include "editor/build_export.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/new_project.h"
#include "editor/project.h"
#include "editor/undo.h"
#include "rt/plat_os.h"
#include "rt/rt_data.h"
#include "rt/value.h"
#include "runtime/builtins.h"

using namespace runtime;

namespace editor {

namespace {

// Produces the open project's generated files and, for a chosen export target, a batch script and
// a shell script that run the build. A target's short name is the key throughout: it finds the
// display strings in a fixed table, and build_command turns it into the command line that both
// script generators embed. build_target refreshes the whole generated set before adding its two
// scripts, and one string carries the first failed path through both stages to the status line.
// With no project root, nothing is written.
struct Target {
    std::string_view name, title, blurb, icon;
};
// The last row answers for every name outside the table.
constexpr Target kTargets[] = {
    {"win", "Windows x86-64", "dist/windows/<name>.exe with assets packed in (--pack)", "window"},
    {"lin", "Linux x86-64", "dist/linux/<name> (cross-builds in a container)", "terminal"},
    {"mac", "macOS", "dist/macos/<name> (build on a Mac, or cross)", "window"},
    {"web", "Web (WASM)", "dist/web/ - WASM + WebGL2, served by `vesk run --wasm`", "globe"},
    {"rpi", "Raspberry Pi kernel",
     "dist/rpi/kernel8.img - bare metal aarch64 (Pi 3/4 map today; Pi 5 needs the BCM2712 HAL)", "chip"},
    {"veskos", "VeskOS app",
     "dist/apps/<name>.elf - a VeskOS userspace app; veskos/Vesk.toml makes it a Pi desktop built-in", "chip"},
};

// Gives a reference into the constant table, so the views that the title, blurb and icon getters
// hand out stay valid for the whole run.
const Target& target_row(std::string_view t) {
    for (const Target& row : kTargets)
        if (row.name == t) return row;
    // The index is written out by hand: 5 is "veskos", the sixth row. A row appended to the table
    // would leave the fallback on "veskos", and a reordering would change it.
    return kTargets[5];
}

// Writes a text; the first path that fails is kept in `failed`.
void write_noting(const std::string& path, const std::string& text, std::string& failed) {
    // The write comes first in the condition, so a file is still attempted after an earlier one
    // has failed.
    if (!rt::truth(rt::plat_write(rt::text(path), rt::text(text))) && failed.empty()) failed = path;
}

// The last line gets its line end too, so blocks built by separate calls can be joined directly.
std::string crlf_lines(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// One pass left to right, as str_replace does: "vevesk sk" keeps its "vesk".
std::string without_vesk_word(std::string_view s) { return rt::display(str_replace(s, "vesk ", "")); }

}  // namespace

// An empty result means either that the files were written or that no project is open. A caller
// that must tell the two apart checks proj_root itself, as build_target does.
std::string gen_write_all() {
    std::string root = proj_root();
    if (root.empty()) return "";
    proj_install_runtime(root);
    std::string failed;
    write_noting(rt::p_join(root, "main.vesk"), gen_main_text("desktop"), failed);
    write_noting(rt::p_join(root, "main_os.vesk"), gen_main_text("os"), failed);
    write_noting(rt::p_join(root, "Vesk.toml"), gen_vesk_toml(), failed);
    // The folder has to be there before the kernel's toml is written into it.
    rt::plat_mkdir(rt::text(rt::p_join(root, "veskos")));
    write_noting(rt::p_join(root, "veskos/Vesk.toml"), gen_kernel_toml(), failed);
    write_noting(rt::p_join(root, "run.bat"), gen_run_bat(), failed);
    write_noting(rt::p_join(root, "run.sh"), gen_run_sh(), failed);
    write_noting(rt::p_join(root, "BUILD.md"), gen_build_md(), failed);
    return failed;
}

std::vector<std::string_view> build_targets() {
    std::vector<std::string_view> out;
    for (const Target& row : kTargets) out.push_back(row.name);
    return out;
}

std::string_view build_target_title(std::string_view t) { return target_row(t).title; }
std::string_view build_target_blurb(std::string_view t) { return target_row(t).blurb; }
std::string_view build_target_icon(std::string_view t) { return target_row(t).icon; }

// A name outside the table is not replaced here as it is in target_row: it goes into the command
// as given, with --pack. For example "win" yields "vesk build . --platform win --pack --out dist",
// while "web" yields the same form without --pack.
std::string build_command(std::string_view t) {
    if (t == "rpi" || t == "veskos" || t == "web") return "vesk build . --platform " + std::string(t) + " --out dist";
    return "vesk build . --platform " + std::string(t) + " --pack --out dist";
}

std::string gen_build_bat(std::string_view t) {
    std::string cmd = build_command(t), exe = vesk_exe_path();
    for (char& c : exe)
        if (c == '/') c = '\\';
    // Changing to the script's own folder makes the "." in the build command mean the project,
    // wherever the script is started from. If the recorded program path does not exist, plain
    // "vesk" is looked up on the PATH.
    std::string head = crlf_lines({"@echo off", "rem " + cmd, "setlocal", "cd /d \"%~dp0\"", "set VESK=" + exe,
                                   "if not exist \"%VESK%\" set VESK=vesk"});
    if (t == "rpi" || t == "veskos")
        head += crlf_lines({"rem The Pi / VeskOS targets compile main_os.vesk (software renderer, no audio) with the "
                            "in-kernel runtime.",
                            "copy /y main_os.vesk main.vesk.os.tmp >nul"});
    // The quoted variable takes the place of the command's leading "vesk ", giving "%VESK%" build
    // . --platform win and so on. The name "veskos" survives the removal because no space follows
    // its "vesk".
    return head + crlf_lines({"\"%VESK%\" " + without_vesk_word(cmd),
                              "if errorlevel 1 (echo Build failed & pause & exit /b 1)", "echo Build finished: dist\\",
                              "explorer dist"});
}

std::string gen_build_sh(std::string_view t) {
    std::string cmd = build_command(t);
    // Lines end in a bare newline, since a carriage return would become part of the shell's words.
    // A VESK set in the environment wins; unset or empty, it becomes "vesk".
    return "#!/usr/bin/env sh\n# " + cmd + "\ncd \"$(dirname \"$0\")\"\nVESK=${VESK:-vesk}\n\"$VESK\" " +
           without_vesk_word(cmd) + "\n";
}

void build_target(std::string_view t) {
    std::string root = proj_root();
    if (root.empty()) {
        status("Open or create a project first");
        return;
    }
    // A failure among the generated files stays in `failed`, so it is reported in preference to a
    // failed script; both scripts are attempted regardless.
    std::string failed = gen_write_all();
    put_text(keys::build_last, t);
    std::string bat = rt::p_join(root, "build_" + std::string(t) + ".bat");
    write_noting(bat, gen_build_bat(t), failed);
    write_noting(rt::p_join(root, "build_" + std::string(t) + ".sh"), gen_build_sh(t), failed);
    if (failed.empty()) status("Build script written: " + bat + "   (" + build_command(t) + ")");
    else status("Could not write " + failed);
}

void build_run() {
    std::string root = proj_root();
    if (root.empty()) return;
    std::string script = rt::display(rt::plat_name()) == "desktop" ? "run.bat" : "run.sh";
    std::string path = rt::p_join(root, script);
    // An existing run script is left as it is; a missing one causes the whole generated set to be
    // written again.
    if (!file_exists_at(path)) gen_write_all();
    // No platform of this system starts programs.
    status("Could not launch " + path);
}

}  // namespace editor
