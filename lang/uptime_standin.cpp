// Stand-in for the runtime clock's microseconds until the runtime table's own uptime_us
// is in the tree; weak, so that the real definition replaces it. Remove when that lands.
#include "board/timer.h"
#include "runtime/rt_table.h"

__attribute__((weak)) uint64_t uptime_us() {
    uint64_t freq = board_counter_freq();
    if (freq == 0) return 0;
    return static_cast<uint64_t>(static_cast<unsigned __int128>(board_counter()) * 1000000 / freq);
}
