// The image's program: the editor, and the text console whenever the editor is left
// (its "exit" starts the editor afresh). A test boot ("vesk.selftests") goes straight
// to the console, where the self-tests are commands.
#include "editor/top_level.h"

#include "desktop/console_loop.h"
#include "desktop/os_builtins.h"
#include "desktop/top_level.h"
#include "editor/app.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "kernel/boot_args.h"
#include "rt/store.h"

using namespace kernel;
using namespace desktop;

namespace editor {

namespace {

// What would stop a fresh editor at once or hold its input: the quit flag and any
// open overlay.
void clear_exit_state() {
    rt::put(keys::quit, 0.0);
    put_text(keys::modal, "");
    put_text(keys::cb_open, "");
    rt::put(keys::menu_open, -1.0);
    rt::put(keys::ctx_open, 0.0);
}

}  // namespace

void top_level() {
    desktop_start();
    if (boot_arg("vesk.selftests")) {
        console_loop(false);
        return;
    }
    for (;;) {
        app_main("veskos");
        clear_exit_state();
        os_console("");
    }
}

}  // namespace editor
