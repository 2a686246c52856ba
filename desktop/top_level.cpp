// The image's program: the built-in files, then the text console until the editor exists.
#include "desktop/console_loop.h"
#include "desktop/os_builtins.h"
#include "kernel/console.h"
#include "kernel/kernel_init.h"
#include "kernel/top_level.h"
#include "runtime/embedded_files.h"

namespace {

// "veskos ready" stays as the line that tells a watcher (and the image tests) that
// input is read from now on.
void desktop_top_level() {
    embedded_add_builtin_assets();
    kernel_ensure_init();
    os_add_home_files();
    console_write("veskos ready\n");
    console_loop(false);
}

[[maybe_unused]] const bool registered = (kernel_set_top_level(desktop_top_level), true);

}  // namespace
