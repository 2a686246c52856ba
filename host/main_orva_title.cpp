// orva_title W H [RAW] [PNG]: draws one frame of the Orvane title screen into a W x H
// window canvas, prints the canvas hash and writes the pixels as raw 0x00RRGGBB words
// (little-endian, row by row) and as a PNG.
#include <cstdio>
#include <cstdlib>

#include "gfx/test_scene.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "modes/orvane/rt_orva_title_frame.h"
#include "runtime/run_context.h"

using namespace board;
using namespace gfx;
using namespace runtime;

int main(int argc, char** argv) {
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
    const Surface& s = run_context().window.surface;
    printf("%016llx\n", static_cast<unsigned long long>(canvas_hash(s)));
    if (argc > 3) {
        FILE* f = fopen(argv[3], "wb");
        if (!f || fwrite(s.pixels.data(), 4, s.pixels.size(), f) != s.pixels.size()) return 1;
        fclose(f);
    }
    if (argc > 4 && !host_write_bytes(argv[4], host_png_encode(s.pixels.data(), uint32_t(s.width), uint32_t(s.height), s.stride)))
        return 1;
    return 0;
}
