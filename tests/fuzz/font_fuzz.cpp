// Font checking, parsing, measuring and drawing: raw bytes, or (first byte odd) the
// built-in Latin face with the input applied as patches (4-byte offset, 4-byte value).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/font.h"
#include "runtime/embedded_files.h"
#include "runtime/files.h"

using namespace gfx;
using namespace runtime;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static WindowCanvas canvas;
    static std::vector<uint8_t> face = [] {
        embedded_add_builtin_assets();
        canvas.exists = true;
        canvas.surface.allocate(64, 64);
        return *read_file("assets/fonts/Daemon.otf");
    }();
    std::vector<uint8_t> bytes;
    if (size >= 1 && (data[0] & 1)) {
        bytes = face;
        for (size_t i = 1; i + 8 <= size; i += 8) {
            uint32_t at = (uint32_t{data[i]} << 24 | uint32_t{data[i + 1]} << 16 | uint32_t{data[i + 2]} << 8 |
                           data[i + 3]) % static_cast<uint32_t>(bytes.size());
            for (size_t k = 0; k < 4 && at + k < bytes.size(); k++) bytes[at + k] = data[i + 4 + k];
        }
    } else {
        bytes.assign(data, data + size);
    }
    FontPtr font = font_parse(std::move(bytes));
    if (!font) return 0;
    text_width(*font, "Hi \xE4\xB8\xAD!", 13);
    draw_text(*font, canvas.surface, canvas.pen, 3, 3, 13, 0xFFFFFF, "Ag\xE5\xAD\x97~\xFF");
    draw_text(*font, canvas.surface, canvas.pen, -20, 10, 600, 0xFFFFFF, "W@");
    return 0;
}
