#include "desktop/system_register.h"

#include "daw/daw_builtins.h"
#include "desktop/os_builtins.h"
#include "editor/play_selftest.h"
#include "fs/storage_selftest.h"
#include "lang/demo_selftest.h"
#include "modes/orvane/rt_orva_title_frame.h"
#include "modes/register_modes.h"
#include "net/tls_vectors_report.h"
#include "rt/rt_draw_fixture.h"
#include "rt/scene_report.h"
#include "rt/widget_sheet.h"
#include "runtime/builtins_selftest.h"
#include "runtime/file_source.h"
#include "runtime/files_media_report.h"
#include "runtime/input_selftest.h"
#include "runtime/values_report.h"
#include "runtime/window_selftest.h"

namespace desktop {

namespace {
bool registered = false;

// The self-tests both targets have, layer by layer from the bottom.
void register_selftests() {
    veskfs::register_storage_selftests();
    net::register_tls_vectors_selftests();
    runtime::register_builtins_selftests();
    runtime::register_media_selftests();
    runtime::register_keys_selftests();
    runtime::register_values_selftests();
    runtime::register_gfx_selftests();
    lang::register_demo_selftests();
    rt::register_draw_selftests();
    rt::register_scene_selftests();
    rt::register_widgets_selftests();
    modes::register_orva_title_selftests();
    editor::register_play_selftests();
}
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
    // The end-to-end tests' self-tests; the image adds its own after these.
    register_selftests();
    return true;
}

}  // namespace desktop
