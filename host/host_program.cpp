/*
 * Start-up steps for host commands: the kernel comes up with its console muted, and a poll hook
 * opens the window later.
 */
#include "host/host_program.h"

#include <cstdlib>
#include <string>

#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "kernel/start_picture.h"
#include "runtime/run_context.h"

using namespace board;
using namespace kernel;
using namespace runtime;

namespace host {

bool window_can_show() {
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    const char* headless = std::getenv("VESK_HEADLESS");
    // Empty or "0" counts as unset; "1" and even "no" suppress the window.
    return display && !(headless && *headless && std::string(headless) != "0");
}

void show_window_when_opened() {
    if (!window_can_show()) return;
    host_usb_set_poll_hook([] {
        if (!run_context().window.exists) return;
        // Dropping the hook stops every later poll from trying again.
        if (!host_window_open(1)) host_usb_set_poll_hook(nullptr);  // no window: headless
    });
}

void quiet_kernel_init() {
    start_picture_later();
    host_console_echo(false);
    kernel_ensure_init();
    // Echo off only hides the log; taking it empties what was recorded.
    host_console_take();
    host_console_echo(true);
}

}  // namespace host
