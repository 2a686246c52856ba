/*
 * Prints the hash before it tries either file, so stdout has it even when a write fails.
 */
#include "host/canvas_dump.h"

#include <cstdio>

#include "gfx/test_scene.h"
#include "host/host_board.h"

namespace host {

int canvas_dump(const gfx::Surface& s, const char* raw_path, const char* png_path) {
    std::printf("%016llx\n", static_cast<unsigned long long>(gfx::canvas_hash(s)));
    if (raw_path) {
        FILE* f = std::fopen(raw_path, "wb");
        // Counts whole 4-byte pixels: a short write fails like a failed open, and the PNG is then
        // not tried.
        bool ok = f && std::fwrite(s.pixels.data(), 4, s.pixels.size(), f) == s.pixels.size();
        if (f) std::fclose(f);
        if (!ok) return 1;
    }
    if (png_path &&
        !board::host_write_bytes(png_path, board::host_png_encode(s.pixels.data(), uint32_t(s.width),
                                                                  uint32_t(s.height), s.stride)))
        return 1;
    return 0;
}

}  // namespace host
