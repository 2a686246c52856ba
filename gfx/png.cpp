/*
 * Decodes 8-bit, non-interlaced PNG data into a raster of 0x00RRGGBB words. The chunk walk takes
 * the size and format from IHDR and joins the IDAT chunks, which together form one zlib stream.
 * That stream is inflated into a buffer sized from the header, then each row is unfiltered against
 * the row before it and converted to pixels. An early return before the raster is allocated hands
 * back a picture still marked failed.
 */
#include <zlib.h>

#include <algorithm>
#include <vector>

#include "base/byte_order.h"
#include "gfx/picture.h"
#include "kernel/heap.h"

using namespace base;
using namespace kernel;

namespace gfx {

namespace {

bool chunk_is(std::span<const uint8_t> f, uint64_t at, const char* type) {
    return f[at] == type[0] && f[at + 1] == type[1] && f[at + 2] == type[2] && f[at + 3] == type[3];
}

// A byte buffer on the kernel heap that reports exhaustion instead of halting.
struct HeapBytes {
    uint8_t* data = nullptr;
    uint64_t size = 0;
    explicit HeapBytes(uint64_t n) {
        // Asking for at least one byte keeps a null pointer meaning only that the heap ran out.
        data = static_cast<uint8_t*>(heap_alloc(n ? n : 1));
        size = data ? n : 0;
    }
    ~HeapBytes() { heap_free(data); }
    HeapBytes(const HeapBytes&) = delete;
    HeapBytes& operator=(const HeapBytes&) = delete;
};

// Inflates the zlib stream into exactly `out.size` bytes. Output beyond what the
// picture needs is never produced, so a small file cannot expand into a huge buffer.
bool inflate_exact(const std::vector<uint8_t>& in, HeapBytes& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    // Set once: zlib moves next_in forward itself, while the counts are refilled every round
    // because uInt may be narrower than the 64-bit sizes.
    z.next_in = const_cast<Bytef*>(in.data());
    uint64_t in_left = in.size();
    uint64_t produced = 0;
    bool ok = false;
    for (;;) {
        uInt chunk_in = static_cast<uInt>(std::min<uint64_t>(in_left, 1u << 30));
        uInt chunk_out = static_cast<uInt>(std::min<uint64_t>(out.size - produced, 1u << 30));
        z.avail_in = chunk_in;
        z.next_out = out.data + produced;
        z.avail_out = chunk_out;
        int rc = inflate(&z, Z_NO_FLUSH);
        in_left -= chunk_in - z.avail_in;
        produced += chunk_out - z.avail_out;
        if (produced == out.size) {
            ok = true;  // everything the picture needs; the rest of the stream is not read
            break;
        }
        if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR)) break;
        if (rc == Z_BUF_ERROR && in_left == 0) break;  // truncated stream
    }
    inflateEnd(&z);
    return ok;
}

// Picks whichever of left, above and upper left is nearest to a + b - c, ties going to a, then b.
// For a = 10, b = 20, c = 15 the estimate is 15, so c is returned.
uint8_t paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

}  // namespace

Picture decode_png(std::span<const uint8_t> file) {
    Picture p;
    if (file.size() < 16) return p;
    uint64_t width = 0, height = 0;
    uint8_t depth = 0, colour_type = 0;
    std::vector<uint8_t> idat;
    // Starts past the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, the data and a
    // 4-byte CRC, hence the 12 bytes added to length below.
    for (uint64_t at = 8; at + 8 <= file.size();) {
        uint64_t length = get_be32(&file[at]);
        if (at + 12 + length > file.size()) break;
        uint64_t data = at + 8;
        if (chunk_is(file, at + 4, "IEND")) break;
        if (chunk_is(file, at + 4, "IHDR")) {
            if (length < 13) return p;  // a short header cannot describe a picture
            width = get_be32(&file[data]);
            height = get_be32(&file[data + 4]);
            depth = file[data + 8];
            colour_type = file[data + 9];
            if (file[data + 12] != 0) return p;  // interlaced
        } else if (chunk_is(file, at + 4, "IDAT")) {
            idat.insert(idat.end(), file.begin() + data, file.begin() + data + length);
        }
        at = data + length + 4;
    }
    // Indexed by colour type; a zero entry is refused, which includes palette pictures (type 3).
    static constexpr uint8_t kBytesPerPixel[7] = {1, 0, 3, 0, 2, 0, 4};
    if (width == 0 || height == 0 || depth != 8 || colour_type > 6 || kBytesPerPixel[colour_type] == 0) return p;
    uint64_t bpp = kBytesPerPixel[colour_type];
    // Must come before the buffer sizes are worked out, since it bounds the products below.
    if (width > kPictureMaxPixels || height > kPictureMaxPixels || width * height > kPictureMaxPixels) return p;
    uint64_t stride = bpp * width;
    // Each row carries one filter byte ahead of its pixels: a 2 x 2 RGB picture has a stride of 6
    // and needs 14 bytes.
    HeapBytes raw(height * (stride + 1));
    HeapBytes rows(2 * stride);
    if (!raw.data || !rows.data || !inflate_exact(idat, raw)) return p;
    if (!picture_allocate(p, width, height)) return p;

    uint8_t* prev = rows.data;
    uint8_t* cur = rows.data + stride;
    std::fill(prev, prev + stride, 0);
    for (uint64_t y = 0; y < height; y++) {
        const uint8_t* in = raw.data + y * (stride + 1);
        uint8_t filter = in[0];
        in++;
        for (uint64_t x = 0; x < stride; x++) {
            // Filters work on bytes, so left means the same channel one pixel back; outside the
            // picture neighbours count as 0.
            int a = x >= bpp ? cur[x - bpp] : 0;
            int b = prev[x];
            int c = x >= bpp ? prev[x - bpp] : 0;
            int v = in[x];
            switch (filter) {
                case 1: v += a; break;
                case 2: v += b; break;
                case 3: v += (a + b) / 2; break;
                case 4: v += paeth(a, b, c); break;
                default: break;  // 0 and unknown filters: stored as is
            }
            // The sum wraps modulo 256, as the filters require: 200 + 100 is stored as 44.
            cur[x] = static_cast<uint8_t>(v);
        }
        uint32_t* out = p.pixels.data() + y * width;
        for (uint64_t x = 0; x < width; x++) {
            const uint8_t* px = cur + x * bpp;
            // Grey is copied into all three channels, 0x80 giving 0x808080; an alpha byte is
            // dropped.
            out[x] = bpp >= 3 ? uint32_t{px[0]} << 16 | uint32_t{px[1]} << 8 | px[2] : uint32_t{px[0]} * 0x010101u;
        }
        std::swap(prev, cur);
    }
    return p;
}

}  // namespace gfx
