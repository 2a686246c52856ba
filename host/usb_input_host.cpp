// The host side of the USB input seam: records fed by tests or the SDL window.
#include <cstring>

#include "board/framebuffer.h"
#include "board/usb_input.h"
#include "host/host_board.h"
#include "runtime/window.h"

using namespace board;
using namespace runtime;

namespace board {

namespace {
bool attached[2];
std::function<void()> poll_hook;

int8_t step(int& left) {
    int s = left > 127 ? 127 : (left < -128 ? -128 : left);
    left -= s;
    return static_cast<int8_t>(s);
}
}  // namespace

void usb_poll() {
    // A copy: the hook may replace itself (the window opening on its first frame).
    if (std::function<void()> hook = poll_hook) hook();
}

bool usb_hid_attached(int kind) { return kind >= 0 && kind < 2 && attached[kind]; }

void host_usb_attach(int kind, bool on) {
    if (kind >= 0 && kind < 2) attached[kind] = on;
}

void host_usb_keys(const std::string& bytes) {
    for (char c : bytes) usb_key_push(static_cast<uint8_t>(c));
}

void host_usb_report(const uint8_t report[8]) { usb_kbd_note_report(report); }

void host_mouse_report(uint8_t buttons, int dx, int dy, int wheel) {
    ScreenArea s = screen_area();
    // Large moves become several reports, as a real mouse would send them.
    do {
        uint8_t r[4] = {buttons, static_cast<uint8_t>(step(dx)), static_cast<uint8_t>(step(dy)),
                        static_cast<uint8_t>(step(wheel))};
        pointer_apply_report(r, 4, s.width, s.height);
    } while (dx || dy || wheel);
}

void host_usb_set_poll_hook(std::function<void()> hook) { poll_hook = std::move(hook); }

}  // namespace board
