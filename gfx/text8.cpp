#include "base/f64_int.h"
#include "gfx/raster.h"
#include "kernel/font8x8.h"

using namespace base;
using namespace kernel;

namespace gfx {

void px_text8(Surface& surface, const Pen& pen, double xd, double yd, double colour,
              std::string_view text, double scale_d) {
    using i128 = __int128;
    if (xd != xd || yd != yd) return;
    DrawArea area = drawing_area(surface, pen);
    if (area.empty()) return;
    uint32_t word = f64_to_int<uint32_t>(colour) & 0xFFFFFF;
    i128 scale = f64_to_int<int64_t>(scale_d);
    if (scale < 2) scale = 1;
    i128 x = f64_to_int<int64_t>(xd), y = f64_to_int<int64_t>(yd);
    // Rows of the whole line; nothing to do when they miss the area.
    if (y >= area.b || y + 8 * scale <= area.t) return;
    for (char ch : text) {
        if (x >= area.r) break;  // every later cell lies further right
        if (x + 8 * scale > area.l) {
            const uint8_t* glyph = font8x8_glyph(static_cast<uint8_t>(ch));
            for (int k = 0; k < 8; k++) {
                i128 r0 = std::max<i128>(y + k * scale, area.t);
                i128 r1 = std::min<i128>(y + (k + 1) * scale, area.b);
                if (r0 >= r1 || !glyph[k]) continue;
                for (int j = 0; j < 8; j++) {
                    if (!(glyph[k] >> j & 1)) continue;
                    i128 c0 = std::max<i128>(x + j * scale, area.l);
                    i128 c1 = std::min<i128>(x + (j + 1) * scale, area.r);
                    for (i128 row = r0; row < r1; row++)
                        for (i128 col = c0; col < c1; col++)
                            pixel_at(surface, static_cast<int64_t>(col), static_cast<int64_t>(row)) = word;
                }
            }
        }
        x += 8 * scale;
    }
}

}  // namespace gfx
