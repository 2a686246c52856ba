// Stand-in for the runtime clock until the runtime table's own uptime_ms is in the tree;
// weak, so that the real definition replaces it. Remove when that lands.
#include "board/timer.h"
#include "runtime/rt_table.h"

__attribute__((weak)) uint64_t uptime_ms() {
    uint64_t freq = board_counter_freq();
    return freq >= 1000 ? board_counter() / (freq / 1000) : 0;
}
