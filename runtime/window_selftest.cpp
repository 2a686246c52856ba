// The "gfx" self-test: the test scene into an off-screen surface and into the window,
// and the blend kernel's parts off screen, whose hashes the host renders too.
#include "runtime/window_selftest.h"

#include "board/framebuffer.h"
#include "gfx/blend_scene.h"
#include "gfx/test_scene.h"
#include "kernel/console.h"
#include "kernel/print.h"
#include "kernel/selftest.h"
#include "runtime/run_context.h"
#include "runtime/window.h"

using namespace board;
using namespace kernel;
using namespace gfx;

namespace runtime {

namespace {

void run_gfx_selftest() {
    Surface scene;
    Pen pen;
    if (!scene.allocate(320, 200)) return;
    draw_test_scene(scene, pen);
    console_write("gfx scene 320x200 ");
    print_hex64(canvas_hash(scene));
    console_write("\n");
    for (BlendPart part : kBlendParts) {
        draw_blend_part(scene, part);
        console_write("gfx blend ");
        console_write(blend_part_name(part));
        console_write(" ");
        print_hex64(canvas_hash(scene));
        console_write("\n");
    }
    if (!open_window(800, 600)) return;
    WindowCanvas& window = run_context().window;
    draw_test_scene(window.surface, window.pen);
    present();
    const FramebufferInfo& fb = framebuffer_info;
    console_write("gfx framebuffer ");
    if (fb.present) {
        print_u64(fb.width);
        console_write("x");
        print_u64(fb.height);
        console_write(" bpp ");
        print_u64(fb.bpp);
    } else {
        console_write("none");
    }
    console_write("\ngfx window ");
    print_u64(window.surface.width);
    console_write("x");
    print_u64(window.surface.height);
    console_write(" ");
    print_hex64(canvas_hash(window.surface));
    console_write("\n");
}

}  // namespace

void register_gfx_selftests() {
    selftest_register("gfx", run_gfx_selftest);
}

}  // namespace runtime
