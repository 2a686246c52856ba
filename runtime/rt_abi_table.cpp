// The runtime table in its fixed slot order: compiled code indexes it by slot.
#include "runtime/rt_table.h"

namespace runtime {

// The position in this list is the contract; the trailing numbers only help to check it. Swapping
// two entries still compiles, because the casts drop the signatures, but would send compiled calls
// to the wrong function. Slot 11 takes a double while slot 12 takes two Value words, so the caller
// must know each slot's signature. A missing entry would leave a null pointer at the end of the
// table.
const RuntimeAbiTable runtime_abi_table = {{
    reinterpret_cast<const void*>(&rt_index),  // 0
    reinterpret_cast<const void*>(&rt_mod),  // 1
    reinterpret_cast<const void*>(&rt_le),  // 2
    reinterpret_cast<const void*>(&rt_mul),  // 3
    reinterpret_cast<const void*>(&rt_div),  // 4
    reinterpret_cast<const void*>(&rt_lt),  // 5
    reinterpret_cast<const void*>(&rt_sub),  // 6
    reinterpret_cast<const void*>(&rt_ge),  // 7
    reinterpret_cast<const void*>(&rt_gt),  // 8
    reinterpret_cast<const void*>(&rt_builtin),  // 9
    reinterpret_cast<const void*>(&rt_time),  // 10
    reinterpret_cast<const void*>(&rt_abs),  // 11
    reinterpret_cast<const void*>(&rt_add),  // 12
    reinterpret_cast<const void*>(&rt_ceil),  // 13
    reinterpret_cast<const void*>(&rt_cos),  // 14
    reinterpret_cast<const void*>(&rt_eq),  // 15
    reinterpret_cast<const void*>(&rt_floor),  // 16
    reinterpret_cast<const void*>(&rt_new_list),  // 17
    reinterpret_cast<const void*>(&rt_list_push),  // 18
    reinterpret_cast<const void*>(&rt_ne),  // 19
    reinterpret_cast<const void*>(&rt_round),  // 20
    reinterpret_cast<const void*>(&rt_sin),  // 21
    reinterpret_cast<const void*>(&rt_sqrt),  // 22
    reinterpret_cast<const void*>(&rt_len),  // 23
    reinterpret_cast<const void*>(&rt_str_lit),  // 24
}};

}  // namespace runtime
