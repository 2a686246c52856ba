#include "net/net_random.h"

#include "board/random.h"
#include "board/timer.h"

using namespace board;

namespace net {

uint32_t net_random32() {
    static uint64_t fallback = 0;
    uint32_t word;
    if (board_random32(word)) {
        fallback ^= uint64_t{word} << 32 | word;
        return word;
    }
    fallback ^= board_counter() * 0x9E3779B97F4A7C15ull + 1;
    fallback ^= fallback << 13;
    fallback ^= fallback >> 7;
    fallback ^= fallback << 17;
    return static_cast<uint32_t>(fallback >> 32);
}

}  // namespace net
