/*
 * Runs the file picker as a blocking loop inside the program's own window. Each pass repaints the
 * panel over a saved copy of the canvas, presents it, takes in new input and hands one frame of it
 * to dialog_step, which decides when the dialog has an answer. The canvas pixels and the pen's
 * clip are borrowed meanwhile and put back before returning.
 */
#include "board/irq.h"
#include "board/usb_input.h"
#include "desktop/device_calls.h"
#include "desktop/file_dialog.h"
#include "kernel/console.h"
#include "kernel/key_input.h"
#include "rt/input_source.h"
#include "runtime/run_context.h"
#include "runtime/window.h"

using namespace board;
using namespace kernel;
using namespace gfx;
using namespace runtime;

namespace desktop {

namespace {

DialogInput frame_input() {
    rt::InputSource& src = rt::input_source();
    DialogInput in;
    in.escape = src.key_pressed("escape");
    in.down = src.key_pressed("down");
    in.up = src.key_pressed("up");
    in.page_down = src.key_pressed("pagedown");
    in.page_up = src.key_pressed("pageup");
    in.enter = src.key_pressed("enter");
    in.backspace = src.key_pressed("backspace");
    in.space = src.key_pressed("space");
    in.wheel = static_cast<int32_t>(src.take_scroll());
    in.typed = src.text_poll();
    double x = src.mouse_x();
    // Without a pointer the position and button keep their defaults, so a stray click cannot come
    // from an absent mouse.
    in.mouse = x != rt::kNoPointer;
    if (in.mouse) {
        in.mouse_x = static_cast<int32_t>(x);
        in.mouse_y = static_cast<int32_t>(src.mouse_y());
        in.left_down = src.mouse_down(0);
    }
    in.now_ms = uptime_ms_now();
    return in;
}

}  // namespace

std::string file_dialog(int mode, std::string_view title, std::span<const std::string> filters,
                        std::string_view start_folder, std::string_view default_name) {
    WindowCanvas& c = run_context().window;
    if (!c.exists) {
        console_write("[dialog] no window open\n");
        return {};
    }
    if (!c.open) return {};
    // A full copy, used twice: as the background of each frame and for the final restore.
    PixelArray saved = c.surface.pixels;
    struct Clip {
        uint32_t on;
        int32_t x0, y0, x1, y1;
    } clip{c.pen.clip_on, c.pen.clip_x0, c.pen.clip_y0, c.pen.clip_x1, c.pen.clip_y1};
    // A clip the program left on would otherwise cut off parts of the panel.
    c.pen.clip_on = 0;
    DialogState s = dialog_open_state(mode, title, filters, start_folder, default_name, c.surface.width, c.surface.height);
    usb_poll();
    std::string result;
    for (;;) {
        // Wipes the previous frame's panel. The size test skips a copy that no longer fits the
        // surface.
        if (saved.size() == c.surface.pixels.size()) c.surface.pixels = saved;
        dialog_draw(s, c.surface, c.pen);
        present();
        input_frame();
        // Both breaks come before dialog_step, so this frame's input is not applied and the result
        // stays empty, as on cancel.
        if (!c.open) break;  // Ctrl+Q during a run closed the window
        if (key_break_in_wait()) break;  // Ctrl-C ends the run: nothing is chosen
        if (auto chosen = dialog_step(s, frame_input())) {
            result = *chosen;
            break;
        }
        board_idle();  // one frame a tick at most; asleep in between
    }
    if (c.exists && saved.size() == c.surface.pixels.size()) c.surface.pixels = saved;
    c.pen.clip_on = clip.on;
    c.pen.clip_x0 = clip.x0, c.pen.clip_y0 = clip.y0, c.pen.clip_x1 = clip.x1, c.pen.clip_y1 = clip.y1;
    rt::input_source().forget_typed();
    return result;
}

}  // namespace desktop
