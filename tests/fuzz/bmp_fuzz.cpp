// BMP decoding of arbitrary bytes: no crash, no overflow, no huge allocation.
#include <cstddef>
#include <cstdint>

#include "gfx/picture.h"
#include "kernel/kernel_init.h"

using namespace kernel;
using namespace gfx;

// Decoders draw on the kernel heap, which a program run has started by then.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kernel_ensure_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Picture p = decode_bmp({data, size});
    if (!p.failed && p.width * p.height > kPictureMaxPixels) __builtin_trap();
    return 0;
}
