#include <cstring>

#include "board/serial.h"
#include "board/usb_input.h"
#include "kernel/key_input.h"
#include "net/dhcp.h"
#include "runtime/run_context.h"
#include "runtime/window.h"

using namespace board;
using namespace kernel;

namespace runtime {

void input_frame() {
    RunContext& run = run_context();
    InputState& in = run.input;
    in.polls++;
    board_serial_poll();
    usb_poll();
    net::dhcp_keep_idle();  // an idle editor keeps its lease too
    in.key_events.clear();
    // Typed bytes in arrival order, serial first; a line or Ctrl+Q ends the frame's share,
    // and what follows stays queued for the next frame (or the console after the editor),
    // so lines typed together stay apart.
    for (int b; (b = take_key_byte()) >= 0;)
        if (key_byte(static_cast<uint8_t>(b))) break;
    // A lone ESC at the end of what arrived is the escape key.
    if (in.esc_state == 1) {
        in.key_events.push_back("escape");
        in.esc_state = 0;
    }
    memcpy(in.report, usb_kbd_report, 8);
    memcpy(in.downs, usb_kbd_downs, sizeof in.downs);
    memset(usb_kbd_downs, 0, sizeof usb_kbd_downs);
    in.mouse = kNoMouse;
    if (usb_hid_attached(1)) {
        ScreenArea s = screen_area();
        pointer_ensure_initialised(s.width, s.height);
        in.mouse = MouseSnapshot{pointer_state.x, pointer_state.y, pointer_state.buttons};
    }
    in.wheel = pointer_state.wheel;
    pointer_state.wheel = 0;
    gfx::WindowCanvas& c = run.window;
    if (in.quit_request && run.depth > 0 && c.exists) c.open = 0;
    in.quit_request = 0;
}

}  // namespace runtime
