// PNG decoding: raw bytes, or (first byte odd) a well-formed file around the input
// so that the filters and the inflate cap are reached.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/picture.h"
#include "kernel/kernel_init.h"

using namespace kernel;
using namespace gfx;

namespace {

void put_be32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 3; i >= 0; i--) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put_be32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_be32(out, 0);
}

}  // namespace

// Decoders draw on the kernel heap, which a program run has started by then.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kernel_ensure_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 4 && (data[0] & 1)) {
        std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        std::vector<uint8_t> ihdr;
        put_be32(ihdr, 1 + data[1] % 64);
        put_be32(ihdr, 1 + data[2] % 64);
        ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(data[3] % 7), 0, 0, 0});
        chunk(png, "IHDR", ihdr);
        uLongf zsize = compressBound(size - 4);
        std::vector<uint8_t> z(zsize);
        compress2(z.data(), &zsize, data + 4, size - 4, 6);
        z.resize(zsize);
        chunk(png, "IDAT", z);
        chunk(png, "IEND", {});
        decode_png(png);
        return 0;
    }
    decode_png({data, size});
    return 0;
}
