/*
 * Adds the built-in assets, then the home files, and only then announces readiness on the console.
 */
#include "desktop/top_level.h"

#include "desktop/os_builtins.h"
#include "kernel/console.h"
#include "runtime/embedded_files.h"

using namespace kernel;
using namespace runtime;

namespace desktop {

void desktop_start() {
    embedded_add_builtin_assets();
    os_add_home_files();
    console_write("veskos ready\n");
}

}  // namespace desktop
