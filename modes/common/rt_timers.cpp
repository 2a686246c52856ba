// One countdown rule for every mode's timers, so none of them can dip below 0.
#include "modes/common/rt_timers.h"

#include "rt/value.h"

namespace modes {

void count_down(rt::NumKey key, double by) { rt::put(key, rt::max(0, rt::get(key) - by)); }

void count_down(std::initializer_list<rt::NumKey> timers, double by) {
    for (rt::NumKey key : timers) count_down(key, by);
}

}  // namespace modes
