#pragma once
// The runtime table: the 25 entry points through which machine code compiled ahead
// of time reaches the runtime, in their fixed slot order. Entries take and give raw
// Value words: arguments are borrowed (the caller keeps its references), a value
// result is a new reference that the caller owns (Value::adopt takes it over).
// The interpreter and the C++ half may call these directly.
#include <cmath>
#include <cstdint>

#include "base/f64_int.h"
#include "kernel/uptime.h"  // uptime_ms and uptime_us

namespace runtime {

uint64_t rt_index(uint64_t list, uint64_t index);  // slot 0
uint64_t rt_mod(uint64_t a, uint64_t b);            // slot 1
uint64_t rt_le(uint64_t a, uint64_t b);             // slot 2
uint64_t rt_mul(uint64_t a, uint64_t b);            // slot 3
uint64_t rt_div(uint64_t a, uint64_t b);            // slot 4
uint64_t rt_lt(uint64_t a, uint64_t b);             // slot 5
uint64_t rt_sub(uint64_t a, uint64_t b);            // slot 6
uint64_t rt_ge(uint64_t a, uint64_t b);             // slot 7
uint64_t rt_gt(uint64_t a, uint64_t b);             // slot 8
// Slot 9: the builtin call by name (the builtin dispatcher defines it). `args` is an
// array of `argc` Value words.
uint64_t rt_builtin(const char* name, uint64_t name_len, const uint64_t* args, uint64_t argc);
uint64_t rt_time();                                  // slot 10: seconds since boot
double rt_abs(double x);                             // slot 11
uint64_t rt_add(uint64_t a, uint64_t b);             // slot 12
double rt_ceil(double x);                            // slot 13
double rt_cos(double x);                             // slot 14
uint64_t rt_eq(uint64_t a, uint64_t b);              // slot 15
double rt_floor(double x);                           // slot 16
uint64_t rt_new_list();                              // slot 17
uint64_t rt_list_push(uint64_t list, uint64_t v);    // slot 18
uint64_t rt_ne(uint64_t a, uint64_t b);              // slot 19
// Slot 20: halves away from zero. Inline: the triangle fill rounds both ends of every row.
inline double rt_round(double x) { return base::round_half_away(x); }
double rt_sin(double x);                             // slot 21
double rt_sqrt(double x);                            // slot 22
uint64_t rt_len(uint64_t v);                         // slot 23
uint64_t rt_str_lit(const char* bytes, uint64_t len);  // slot 24

struct RuntimeAbiTable {
    const void* entries[25];
};
extern const RuntimeAbiTable runtime_abi_table;


// The word of an IEEE result. x86 makes invalid operations give a NaN with the sign
// bit set; the Pi gives the default NaN 0x7ff8... (a stray value). A NaN that does not
// come from a NaN operand is made the default NaN so both targets agree.
uint64_t fp_result(double r, double a, double b);

}  // namespace runtime
