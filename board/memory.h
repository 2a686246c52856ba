#pragma once
#include <cstdint>

namespace board {

// Board seam: the memory the page-frame allocator may hand out, [base, base + size).
// rpi: from the firmware's ARM-memory answer, above the boot stack; host: one anonymous mapping.
// Returns false when the board cannot say.
bool board_memory_range(uint64_t& base, uint64_t& size);

}  // namespace board
