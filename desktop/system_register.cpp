#include "desktop/system_register.h"

#include "daw/daw_builtins.h"
#include "desktop/os_builtins.h"
#include "editor/top_level.h"
#include "modes/register_modes.h"
#include "runtime/file_source.h"

namespace desktop {

namespace {
bool registered = false;
}  // namespace

bool system_register() {
    if (registered) return false;
    registered = true;
    // The runtime's reach above itself: files for pictures and fonts, then the builtin
    // tables in the order the dispatcher asks them.
    runtime::register_file_source();
    register_desktop_builtins();
    daw::register_daw_builtins();
    // The game modes' rows and the shooter's flash lights.
    modes::register_shooter();
    modes::register_guard_lights();
    modes::register_breakout();
    modes::register_orvane();
    modes::register_platformer();
    // What the image runs once it is up.
    editor::register_top_level();
    return true;
}

}  // namespace desktop
