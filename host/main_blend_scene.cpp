// blend_scene W H: draws each part of the blend scene on a W x H surface and prints
// "PART HASH" a line, as the image's gfx self-test does.
#include <cstdio>
#include <cstdlib>

#include "gfx/blend_scene.h"
#include "gfx/test_scene.h"
#include "host/host_board.h"
#include "kernel/kernel_init.h"

using namespace gfx;

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: blend_scene W H\n");
        return 2;
    }
    board::host_console_echo(false);
    kernel::kernel_ensure_init();
    uint64_t w = strtoull(argv[1], nullptr, 10), h = strtoull(argv[2], nullptr, 10);
    Surface surface;
    if (w < 16 || h < 16 || w > 8192 || h > 8192 || !surface.allocate(w, h)) {
        fprintf(stderr, "blend_scene: bad size\n");
        return 2;
    }
    for (BlendPart part : kBlendParts) {
        draw_blend_part(surface, part);
        printf("%s %016llx\n", blend_part_name(part), static_cast<unsigned long long>(canvas_hash(surface)));
    }
    return 0;
}
