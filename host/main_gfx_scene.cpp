// gfx_scene W H [FILE]: renders the test scene on a W x H canvas, prints its hash and
// writes the pixels (0x00RRGGBB words, little-endian, row by row) to FILE.
#include <cstdio>
#include <cstdlib>

#include "gfx/test_scene.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "kernel/print.h"

using namespace board;
using namespace kernel;
using namespace gfx;

int main(int argc, char** argv) {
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
    printf("%016llx\n", static_cast<unsigned long long>(canvas_hash(c.surface)));
    if (argc > 3) {
        FILE* f = fopen(argv[3], "wb");
        if (!f || fwrite(c.surface.pixels.data(), 4, c.surface.pixels.size(), f) != c.surface.pixels.size()) return 1;
        fclose(f);
    }
    return 0;
}
