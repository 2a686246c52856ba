/*
 * Turns the bytes of a 24 or 32 bit BMP into 0x00RRGGBB words, top row first. The header fields
 * are checked before the picture is allocated, and each pixel read is checked against the file's
 * end, so a file cut short still gives a picture.
 */
#include "base/byte_order.h"
#include "gfx/picture.h"

using namespace base;

namespace gfx {

Picture decode_bmp(std::span<const uint8_t> file) {
    Picture p;
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return p;
    int64_t width = static_cast<int32_t>(get_le32(&file[18]));
    int64_t height_field = static_cast<int32_t>(get_le32(&file[22]));
    uint64_t bits = get_le16(&file[28]);
    uint64_t data = get_le32(&file[10]);
    if (width < 1 || height_field == 0 || (bits != 24 && bits != 32)) return p;
    // In 64 bits, so that a height field of INT32_MIN is simply 2^31 rows (then refused by size).
    uint64_t height = static_cast<uint64_t>(height_field < 0 ? -height_field : height_field);
    bool bottom_up = height_field > 0;
    if (!picture_allocate(p, static_cast<uint64_t>(width), height)) return p;
    // Stored rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes, so the
    // stride is 12.
    uint64_t stride = ((p.width * bits) / 8 + 3) & ~uint64_t{3};
    uint64_t bytes_per_pixel = bits / 8;
    for (uint64_t r = 0; r < height; r++) {
        // With height 4 and bottom_up, output row 0 reads stored row 3.
        uint64_t stored = bottom_up ? height - 1 - r : r;
        uint64_t row = data + stored * stride;  // below 2^32 + 2^25 * 2^14: no overflow
        uint32_t* out = p.pixels.data() + r * p.width;
        if (row >= file.size()) continue;  // rows past the end stay black
        for (uint64_t c = 0; c < p.width; c++) {
            uint64_t at = row + c * bytes_per_pixel;
            if (at + 2 >= file.size()) break;
            out[c] = uint32_t{file[at + 2]} << 16 | uint32_t{file[at + 1]} << 8 | file[at];
        }
    }
    return p;
}

}  // namespace gfx
