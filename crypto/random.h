#pragma once
#include <cstdint>

namespace crypto {

// The source of unpredictable words: the board's generator unless a test pins its own.
// A draw fails when the generator gives nothing within its polling limit.
using Random32 = bool (*)(uint32_t& out);
// nullptr goes back to the board's generator.
void random_set_source(Random32 source);
bool random32(uint32_t& out);

}  // namespace crypto
