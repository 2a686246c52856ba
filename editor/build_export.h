#pragma once
// Build export: the texts of a game project's generated files (entry files, manifests,
// run scripts, build notes), writing them into the open project, and the six export
// targets with their build scripts.
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// The entry file: variant "desktop" (main.vesk) or "os" (main_os.vesk).
std::string gen_main_text(std::string_view variant);
// The project's script names, in listing order.
std::vector<std::string> script_names();
// The seven hook words, in dispatch order.
const std::vector<std::string_view>& script_hooks();
// A hook's parameter text: "(i)", "(i, dt)" or "(i, arg)".
std::string_view hook_args(std::string_view hook);

std::string gen_vesk_toml();
std::string gen_kernel_toml();
std::string vesk_exe_path();
std::string gen_run_bat();
std::string gen_run_sh();
std::string gen_build_md();

// Places the runtime and writes every generated text into the open project. Gives the
// first generated file that could not be written, "" when all were (or no project is
// open); copies are not looked at.
std::string gen_write_all();

// The six targets, and the texts of each target's card and scripts.
std::vector<std::string_view> build_targets();
std::string_view build_target_title(std::string_view t);
std::string_view build_target_blurb(std::string_view t);
std::string_view build_target_icon(std::string_view t);
std::string build_command(std::string_view t);
std::string gen_build_bat(std::string_view t);
std::string gen_build_sh(std::string_view t);
// Regenerates the project's files and writes the target's two build scripts.
void build_target(std::string_view t);
// Makes sure the project's run script exists and says whether it was started.
void build_run();

}  // namespace editor
