// The client's reading of arbitrary server bytes before any keys exist (ServerHello and
// the record layer around it): an error text or success, never a read out of bounds.
#include "tests/fuzz/tls_fuzz_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tlsfuzz::run(std::vector<uint8_t>(data, data + size), {});
    return 0;
}
