// Reads words from the board's generator, so an end-to-end test can see that the
// emulated generator answers and gives changing words.
#include "drivers/rng_selftest.h"

#include <cstdint>

#include "board/random.h"
#include "kernel/console.h"
#include "kernel/print.h"
#include "kernel/selftest.h"

using namespace board;
using namespace kernel;

namespace drivers {

namespace {

void rng_selftest() {
    constexpr int kWords = 8;
    uint32_t words[kWords];
    int got = 0;
    while (got < kWords && board_random32(words[got])) got++;
    int distinct = 0;
    for (int i = 0; i < got; i++) {
        bool seen = false;
        for (int j = 0; j < i; j++) seen = seen || words[j] == words[i];
        distinct += seen ? 0 : 1;
    }
    console_write("rng: ");
    print_u64(static_cast<uint64_t>(got));
    console_write(" words, ");
    print_u64(static_cast<uint64_t>(distinct));
    console_write(" distinct\n");
}

}  // namespace

void register_rng_selftests() {
    selftest_register("rng", rng_selftest);
}

}  // namespace drivers
