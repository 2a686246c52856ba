#include "board/mmu.h"

uint64_t board_ram_top() { return 0x8000000; }
bool board_mmu_enable(const MemoryLayout&) { return false; }
