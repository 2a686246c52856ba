// The desktop's dialog and os_ builtins, registered with the runtime at start-up.
#include <vector>

#include "desktop/file_dialog.h"
#include "desktop/os_builtins.h"
#include "desktop/setup_form.h"
#include "kernel/console.h"
#include "runtime/builtins.h"
#include "runtime/builtins_window.h"

using namespace kernel;
using namespace runtime;

namespace desktop {

namespace {

Value text_value(const std::string& s) { return make_string(s); }

// Argument 0 is the title and argument 2 the start folder; the filters come from arg_string_list.
// The suggested name is empty because an existing file is being picked. The running program waits
// here until the dialog closes.
Value body_dlg_open(const Value* args, uint64_t count) {
    return text_value(file_dialog(kDialogOpen, arg_string(args, count, 0), arg_string_list(args, count),
                                  arg_string(args, count, 2), ""));
}

// Saving starts in the home folder; argument 2 is the suggested name.
Value body_dlg_save(const Value* args, uint64_t count) {
    return text_value(file_dialog(kDialogSave, arg_string(args, count, 0), arg_string_list(args, count), "",
                                  arg_string(args, count, 2)));
}

// The start folder is argument 1 here, not 2 as in dlg_open, because this call takes no filters.
Value body_dlg_folder(const Value* args, uint64_t count) {
    return text_value(file_dialog(kDialogFolder, arg_string(args, count, 0), {}, arg_string(args, count, 1), ""));
}

Value body_os_user(const Value*, uint64_t) { return text_value(os_user()); }
Value body_os_info(const Value* args, uint64_t count) { return text_value(os_info(arg_string(args, count, 0))); }
// Answers a new empty list whatever the arguments.
Value body_os_apps(const Value*, uint64_t) { return list_new(); }

Value body_os_home_folders(const Value*, uint64_t) {
    std::vector<Value> items;
    for (const std::string& name : os_home_folders()) items.push_back(make_string(name));
    return list_value_new(items.data(), items.size());
}

// The answer is about audio, not about the desktop: a second call gives false even when the first
// gave true.
Value body_os_boot(const Value*, uint64_t) {
    return Value::boolean(os_boot());
}

// Returns only after the console loop has ended. With an empty command the console opens without
// running anything first.
Value body_os_console(const Value* args, uint64_t count) {
    os_console(arg_string(args, count, 0));
    return Value::none();
}

// True means the program ran without an error being reported; a reference that lacks the "vesk:"
// prefix gives false.
Value body_os_app_run(const Value* args, uint64_t count) {
    return Value::boolean(os_app_run(arg_string(args, count, 0)));
}

Value body_os_setup(const Value*, uint64_t) {
    setup_screen();
    console_mirror = false;
    return Value::none();
}

Value body_os_wallpaper(const Value*, uint64_t) { return Value::boolean(os_wallpaper()); }

// The raw arguments are passed on because os_file_icon needs the count to tell which ones were
// left out.
Value body_os_file_icon(const Value* args, uint64_t count) {
    os_file_icon(args, count);
    return Value::none();
}

// The table is sorted at compile time, so rows may be added in whatever order reads best. The
// array size must be raised with them: too small does not compile, too large leaves entries
// without a name or body.
constexpr auto kDesktopBuiltins = sorted_names<BuiltinBody>(std::array<NameEntry<BuiltinBody>, 13>{{
    {"dlg_open", body_dlg_open}, {"dlg_save", body_dlg_save}, {"dlg_folder", body_dlg_folder},
    {"os_user", body_os_user}, {"os_info", body_os_info}, {"os_apps", body_os_apps},
    {"os_home_folders", body_os_home_folders}, {"os_boot", body_os_boot},
    {"os_console", body_os_console}, {"os_app_run", body_os_app_run}, {"os_setup", body_os_setup},
    {"os_wallpaper", body_os_wallpaper}, {"os_file_icon", body_os_file_icon},
}});

}  // namespace

// The table has static storage, so it stays valid for as long as the runtime may refer to it.
void register_desktop_builtins() { builtin_register(kDesktopBuiltins); }

}  // namespace desktop
