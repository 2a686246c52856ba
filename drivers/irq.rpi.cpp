#include "board/irq.h"

void board_vectors_install() {}
bool board_interrupts_start(uint64_t) { return false; }
