#include "crypto/random.h"

#include "board/random.h"

using namespace board;

namespace crypto {

namespace {
Random32 g_source = nullptr;
}

void random_set_source(Random32 source) { g_source = source; }

bool random32(uint32_t& out) { return g_source ? g_source(out) : board_random32(out); }

}  // namespace crypto
