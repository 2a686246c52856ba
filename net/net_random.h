#pragma once
#include <cstdint>

namespace net {

// An unpredictable word for sequence numbers and query ids: the board's generator, or
// when it gives none, a generator seeded from it and the clock.
uint32_t net_random32();

}  // namespace net
