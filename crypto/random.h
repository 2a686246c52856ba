#pragma once
#include <cstdint>

namespace crypto {

// The source of unpredictable words: the board's generator on the image, the system's
// on the host; tests put a pinned one in. Without a source every draw fails.
using Random32 = bool (*)(uint32_t& out);
void random_set_source(Random32 source);
bool random32(uint32_t& out);

}  // namespace crypto
