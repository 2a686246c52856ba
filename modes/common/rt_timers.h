#pragma once
// Countdown timers: numeric state keys that fall to 0 and stay there.
#include <initializer_list>

#include "rt/store.h"

namespace modes {

// Lowers the key by `by`, never below 0.
void count_down(rt::NumKey key, double by);
// Lowers every key by `by`, never below 0.
void count_down(std::initializer_list<rt::NumKey> timers, double by);

}  // namespace modes
