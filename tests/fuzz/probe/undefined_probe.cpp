// Overflows a signed sum on every input, the empty one included: a fuzz target built
// with the others' flags, to show that undefined behaviour ends a run.
#include <cstddef>
#include <cstdint>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t size) {
    volatile int top = std::numeric_limits<int>::max();
    volatile int sum = top + 1 + int(size % 2);
    (void)sum;
    return 0;
}
