// gunzip and untar: raw bytes as a gzip member, or (first byte odd) the rest of the input
// as a tar archive wrapped in a well-formed member so that the tar walk and the writer
// onto the card are reached.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/heap.h"
#include "net/veskfu_archive.h"
#include "tests/fuzz/veskfu_card.h"

namespace {

std::vector<uint8_t> gzip_member(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> body(deflateBound(&z, size));
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = body.data();
    z.avail_out = static_cast<uInt>(body.size());
    deflate(&z, Z_FINISH);
    out.insert(out.end(), body.begin(), body.begin() + static_cast<long>(z.total_out));
    deflateEnd(&z);
    uint32_t crc = static_cast<uint32_t>(crc32(0, data, static_cast<uInt>(size)));
    for (uint32_t v : {crc, static_cast<uint32_t>(size)})
        for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return out;
}

}  // namespace

// gunzip's buffers come from the kernel heap.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kernel::kernel_ensure_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> gz = size > 0 && (data[0] & 1) ? gzip_member(data + 1, size - 1)
                                                        : std::vector<uint8_t>(data, data + size);
    net::GunzipResult r = net::gunzip(gz.data(), gz.size());
    if (r.status == net::GunzipStatus::ok) {
        veskfu_fresh_card();
        net::untar(r.data, r.len, "pkg-fuzz");
    }
    kernel::heap_free(r.data);
    return 0;
}
