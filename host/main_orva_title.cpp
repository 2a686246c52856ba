// orva_title W H [RAW] [PNG]: draws one frame of the Orvane title screen into a W x H
// window canvas, prints the canvas hash and writes the pixels as raw 0x00RRGGBB words
// (little-endian, row by row) and as a PNG.
#include <cstdio>
#include <cstdlib>

#include "desktop/system_register.h"
#include "host/canvas_dump.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "modes/orvane/rt_orva_title_frame.h"
#include "runtime/run_context.h"

using namespace board;
using namespace gfx;
using namespace runtime;

int main(int argc, char** argv) {
    desktop::system_register();
    if (argc < 3) {
        fprintf(stderr, "usage: orva_title W H [RAW] [PNG]\n");
        return 2;
    }
    host_console_echo(false);
    kernel::kernel_ensure_init();
    double w = atof(argv[1]), h = atof(argv[2]);
    WindowCanvas& c = run_context().window;
    if (!(w >= 1 && w <= 4096 && h >= 1 && h <= 4096) || !c.surface.allocate(uint64_t(w), uint64_t(h))) {
        fprintf(stderr, "orva_title: bad size\n");
        return 2;
    }
    c.exists = true;
    c.open = 1;
    modes::orva_title_frame(w, h);
    return host::canvas_dump(run_context().window.surface, argc > 3 ? argv[3] : nullptr, argc > 4 ? argv[4] : nullptr);
}
