// gfx_scene W H [FILE]: renders the test scene on a W x H canvas, prints its hash and
// writes the pixels (0x00RRGGBB words, little-endian, row by row) to FILE.
#include <cstdio>
#include <cstdlib>

#include "gfx/test_scene.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"
#include "kernel/print.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: gfx_scene W H [FILE]\n");
        return 2;
    }
    host_console_echo(false);
    kernel_ensure_init();
    WindowCanvas c;
    c.exists = true;
    c.width = strtoull(argv[1], nullptr, 10);
    c.height = strtoull(argv[2], nullptr, 10);
    if (c.width > 8192 || c.height > 8192 || !c.pixels.allocate(c.width * c.height)) {
        fprintf(stderr, "gfx_scene: bad size\n");
        return 2;
    }
    draw_test_scene(c);
    printf("%016llx\n", static_cast<unsigned long long>(canvas_hash(c)));
    if (argc > 3) {
        FILE* f = fopen(argv[3], "wb");
        if (!f || fwrite(c.pixels.data(), 4, c.pixels.size(), f) != c.pixels.size()) return 1;
        fclose(f);
    }
    return 0;
}
