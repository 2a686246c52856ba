// Stand-ins for the family's bodies that other subsystems own (the desktop):
// each gives its builtin's not-available result. An owner that lands the real body
// deletes its stand-in here.
#include "runtime/builtins_window.h"

Value body_dlg_open(const Value*, uint64_t) { return make_string(""); }
Value body_dlg_save(const Value*, uint64_t) { return make_string(""); }
Value body_dlg_folder(const Value*, uint64_t) { return make_string(""); }
Value body_os_user(const Value*, uint64_t) { return make_string(""); }
Value body_os_info(const Value*, uint64_t) { return make_string(""); }
Value body_os_apps(const Value*, uint64_t) { return list_new(); }
Value body_os_home_folders(const Value*, uint64_t) { return list_new(); }
Value body_os_boot(const Value*, uint64_t) { return Value::none(); }
Value body_os_console(const Value*, uint64_t) { return Value::none(); }
Value body_os_app_run(const Value*, uint64_t) { return Value::boolean(false); }
Value body_os_setup(const Value*, uint64_t) { return Value::none(); }
Value body_os_wallpaper(const Value*, uint64_t) { return Value::boolean(false); }
Value body_os_file_icon(const Value*, uint64_t) { return Value::none(); }
