// SVG decoding of arbitrary text: bounded work, writes only inside the buffer.
#include <cstddef>
#include <cstdint>
#include <string>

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
    decode_svg({data, size});
    // The same text behind a small root tag reaches the renderer more often.
    std::string doc = "<svg viewBox='0 0 64 64'>" + std::string(reinterpret_cast<const char*>(data), size);
    decode_svg({reinterpret_cast<const uint8_t*>(doc.data()), doc.size()});
    return 0;
}
