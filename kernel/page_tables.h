#pragma once
#include <cstdint>

#include "board/mmu.h"

namespace kernel {

// Identity translation tables with the 4 KiB granule: level 0 holds one table for the
// first 512 GiB; each GiB is a 1 GiB device block or a table of 2 MiB blocks.
constexpr uint64_t kDescNormal = 0x0040000000000701ull;       // attr 0, inner shareable, EL0 no exec
constexpr uint64_t kDescDevice = 0x0060000000000405ull;       // attr 1, never executed
constexpr uint64_t kDescNonCacheable = 0x0060000000000709ull; // attr 2, never executed
constexpr uint64_t kDescAddressMask = 0x0000FFFFFFFFF000ull;

// Builds the tables in zeroed frames from frame_alloc(0) and gives the level-0 table's
// address; kernel_panic when a frame cannot be had.
uint64_t page_tables_build(const board::MemoryLayout& layout);

// The last descriptor that maps va in the tables at l0 (0 when unmapped).
uint64_t page_tables_lookup(uint64_t l0, uint64_t va);

}  // namespace kernel
