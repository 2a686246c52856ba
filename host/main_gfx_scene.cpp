// gfx_scene W H [FILE]: renders the test scene on a W x H canvas, prints its hash and
// writes the pixels (0x00RRGGBB words, little-endian, row by row) to FILE.
#include <cstdio>
#include <cstdlib>

#include "desktop/system_register.h"
#include "gfx/test_scene.h"
#include "host/canvas_dump.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "kernel/print.h"

using namespace board;
using namespace kernel;
using namespace gfx;

int main(int argc, char** argv) {
    desktop::system_register();
    if (argc < 3) {
        fprintf(stderr, "usage: gfx_scene W H [FILE]\n");
        return 2;
    }
    host_console_echo(false);
    kernel_ensure_init();
    WindowCanvas c;
    c.exists = true;
    uint64_t w = strtoull(argv[1], nullptr, 10), h = strtoull(argv[2], nullptr, 10);
    if (w > 8192 || h > 8192 || !c.surface.allocate(w, h)) {
        fprintf(stderr, "gfx_scene: bad size\n");
        return 2;
    }
    draw_test_scene(c.surface, c.pen);
    return host::canvas_dump(c.surface, argc > 3 ? argv[3] : nullptr, nullptr);
}
