#include "runtime/window.h"

#include <cstring>

#include "base/f64_int.h"
#include "board/framebuffer.h"
#include "kernel/console.h"
#include "kernel/start_picture.h"
#include "runtime/run_context.h"
#include "runtime/value_object.h"

using namespace base;
using namespace board;
using namespace kernel;
using namespace gfx;

namespace runtime {

ScreenArea screen_area() {
    const FramebufferInfo& fb = framebuffer_info;
    if (!fb.present) return ScreenArea{0, 0};
    uint64_t mx2 = uint64_t{fb.margin_x} * 2, my2 = uint64_t{fb.margin_y} * 2;
    return ScreenArea{fb.width > mx2 ? static_cast<uint32_t>(fb.width - mx2) : 0,
                      fb.height > my2 ? static_cast<uint32_t>(fb.height - my2) : 0};
}

namespace {
uint64_t window_side(double v) {
    if (!(v >= 1)) return 1;
    return f64_to_int<uint64_t>(v);
}
}  // namespace

bool open_window(double w, double h) {
    const FramebufferInfo& fb = framebuffer_info;
    uint64_t width, height;
    if (fb.present) {
        ScreenArea s = screen_area();
        width = s.width;
        height = s.height;
    } else {
        width = window_side(w);
        height = window_side(h);
    }
    // A size whose pixel count overflows, or that the heap cannot hold, is refused; in a
    // run with a heap budget the pixels are the run's, so a size past it ends the run out
    // of memory rather than leaving the system none.
    WindowCanvas& c = run_context().window;
    if (height != 0 && width <= UINT64_MAX / 4 / height && !value_budget_room(width * height * 4)) return false;
    if (!c.surface.allocate(width, height)) return false;
    c.exists = true;
    c.pen.clip_on = 0;
    c.open = 1;
    c.pen.theme = 0;
    console_mirror = false;
    if (fb.present && fb.height) {
        start_picture_covered();
        uint64_t row_bytes = uint64_t{fb.width} * (fb.bpp / 8);
        for (uint32_t y = 0; y < fb.height; y++)
            memset(reinterpret_cast<void*>(fb.address + uint64_t{y} * fb.pitch), 0, row_bytes);
    }
    return true;
}

}  // namespace runtime
