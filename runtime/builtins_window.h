#pragma once
// The window, drawing, input, file and system builtin family (builtin_gfx_family in
// runtime/builtins.h) and the bodies it hands to other subsystems.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/value.h"

// Text argument i of this family: the display text with every "\" made "/".
std::string arg_string(const Value* args, uint64_t count, uint64_t i);
// Argument 1 split at ",", trimmed, leading dots stripped, ASCII lower-cased, empties
// dropped: the dialogs' extension filters.
std::vector<std::string> arg_string_list(const Value* args, uint64_t count);

// Bodies that live with the desktop. Each has a stand-in in runtime/builtins_window_pending.cpp giving the builtin's not-available
// result; its owner replaces the stand-in with the real body.
Value body_dlg_open(const Value* args, uint64_t count);      // "" (cancelled)
Value body_dlg_save(const Value* args, uint64_t count);      // ""
Value body_dlg_folder(const Value* args, uint64_t count);    // ""
Value body_os_user(const Value* args, uint64_t count);       // ""
Value body_os_info(const Value* args, uint64_t count);       // ""
Value body_os_apps(const Value* args, uint64_t count);       // []
Value body_os_home_folders(const Value* args, uint64_t count);
Value body_os_boot(const Value* args, uint64_t count);       // none
Value body_os_console(const Value* args, uint64_t count);    // none
Value body_os_app_run(const Value* args, uint64_t count);    // false
Value body_os_setup(const Value* args, uint64_t count);      // none
Value body_os_wallpaper(const Value* args, uint64_t count);  // false
Value body_os_file_icon(const Value* args, uint64_t count);  // none
