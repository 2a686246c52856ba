#include "kernel/top_level.h"

#include "desktop/console_loop.h"
#include "kernel/console.h"
#include "kernel/kernel_init.h"
#include "runtime/os_builtins.h"

// Until the editor exists the booted system is the text console. "veskos ready" stays
// as the line that tells a watcher (and the image tests) that input is read from now on.
void top_level() {
    kernel_ensure_init();
    os_add_home_files();
    console_write("veskos ready\n");
    console_loop(false);
}
