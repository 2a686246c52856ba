/*
 * Draws one repeatable title-screen frame and offers it as a self-test. The frame routine
 * registers the built-in assets, stores the font, makes a scene, enters the mode, then pins its
 * clock and fade before painting the background and the HUD. The self-test opens a window, draws
 * that frame at the surface's size, presents it, writes the size and canvas hash to the console
 * and leaves the mode.
 */
#include "modes/orvane/rt_orva_title_frame.h"

#include "gfx/font.h"
#include "gfx/test_scene.h"
#include "kernel/console.h"
#include "kernel/print.h"
#include "kernel/selftest.h"
#include "modes/orvane/rt_orva.h"
#include "modes/orvane/rt_orva_keys.h"
#include "rt/core_keys.h"
#include "rt/raster.h"
#include "rt/rt_scene.h"
#include "rt/store.h"
#include "runtime/embedded_files.h"
#include "runtime/run_context.h"
#include "runtime/window.h"

namespace modes {

void orva_title_frame(double w, double h) {
    runtime::embedded_add_builtin_assets();
    rt::put(rt::keys::font.name, gfx::font_load("assets/fonts/Daemon.otf"));
    rt::sc_new(rt::text("Title"), rt::text("3d"));
    rt::sc_set("ex", rt::text("mode=orva;screen=title"));
    orva_enter();
    // Written after orva_enter, so these values win over whatever entering stored there; a fixed
    // time and a full fade keep the elapsed time out of the pixels.
    rt::put(keys::ov_t, 0.3);
    rt::put(keys::ov_fade, 1);
    rt::raster().rect(0, 0, w, h, 0, 1);
    orva_hud(0, 0, w, h);
}

namespace {

// The title in the program window, shown, with the window's hash.
void title_selftest() {
    // With no window the test ends here, before the mode is entered, and prints nothing.
    if (!runtime::open_window(800, 600)) return;
    gfx::WindowCanvas& window = runtime::run_context().window;
    orva_title_frame(double(window.surface.width), double(window.surface.height));
    runtime::present();
    kernel::console_write("orva title ");
    kernel::print_u64(window.surface.width);
    kernel::console_write("x");
    kernel::print_u64(window.surface.height);
    kernel::console_write(" ");
    kernel::print_hex64(gfx::canvas_hash(window.surface));
    kernel::console_write("\n");
    // orva_title_frame leaves the mode entered, so its caller has to end it.
    orva_leave();
}

}  // namespace

void register_orva_title_selftests() {
    kernel::selftest_register("orva-title", title_selftest);
}

}  // namespace modes
