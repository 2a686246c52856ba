// draw_scene game|edit W H [RAW] [PNG]: draws the drawing fixture's game or editing pass
// into a W x H window canvas, prints the canvas hash and writes the pixels as raw
// 0x00RRGGBB words (little-endian, row by row) and as a PNG (the reference images).
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "desktop/system_register.h"
#include "host/canvas_dump.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "rt/rt_draw_fixture.h"
#include "runtime/run_context.h"

using namespace board;
using namespace kernel;
using namespace gfx;
using namespace runtime;

int main(int argc, char** argv) {
    desktop::system_register();
    if (argc < 4) {
        fprintf(stderr, "usage: draw_scene game|edit W H [RAW] [PNG]\n");
        return 2;
    }
    host_console_echo(false);
    kernel_ensure_init();
    std::string_view pass = argv[1];
    double w = atof(argv[2]), h = atof(argv[3]);
    // The canvas is exactly W x H, whatever size a screen would give the window.
    WindowCanvas& c = run_context().window;
    if ((pass != "game" && pass != "edit") || !(w >= 1 && w <= 4096 && h >= 1 && h <= 4096) ||
        !c.surface.allocate(uint64_t(w), uint64_t(h))) {
        fprintf(stderr, "draw_scene: bad pass or size\n");
        return 2;
    }
    c.exists = true;
    c.open = 1;
    rt::draw_fixture_build();
    rt::draw_fixture_frame(pass == "game" ? rt::FixturePass::game : rt::FixturePass::edit, w, h);
    return host::canvas_dump(run_context().window.surface, argc > 4 ? argv[4] : nullptr, argc > 5 ? argv[5] : nullptr);
}
