#pragma once
// The one double-to-integer conversion of the runtime: truncates toward zero,
// saturates at the limits of the integer type, and gives 0 for NaN (a plain cast
// is undefined behaviour for all three cases that are not in range).
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace base {

template <class Int>
constexpr Int f64_to_int(double x) {
    static_assert(std::is_integral_v<Int>);
    using L = std::numeric_limits<Int>;
    if (x != x) return 0;
    // The bounds as doubles: min is a power of two (or 0) and exact; 2^bits of the
    // unsigned range or 2^(bits-1) for the signed max is exact too, and is the first
    // value that no longer fits.
    constexpr double lo = static_cast<double>(L::min());
    constexpr double hi_excl = static_cast<double>(L::max() / 2 + 1) * 2.0;
    if (x <= lo) return L::min();
    if (x >= hi_excl) return L::max();
    return static_cast<Int>(x);
}

inline int64_t f64_to_i64(double x) { return f64_to_int<int64_t>(x); }

// std::round to the bit (halves away from zero, minus zero kept), inline where the
// library's is a call: add the largest double below 0.5 with x's sign and cut the
// fraction off; from 2^52 on every double is integral already.
inline double round_half_away(double x) {
    if (!(std::fabs(x) < 4503599627370496.0)) return x;  // also infinities and NaN
    return std::trunc(x + std::copysign(0.49999999999999994, x));
}

// floor and ceiling of a value well inside the range of int64_t (not NaN), as integers:
// the cast truncates toward zero, and one compare mends the side it rounded the wrong way.
inline int64_t floor_i64(double v) {
    int64_t t = static_cast<int64_t>(v);
    return static_cast<double>(t) > v ? t - 1 : t;
}
inline int64_t ceil_i64(double v) {
    int64_t t = static_cast<int64_t>(v);
    return static_cast<double>(t) < v ? t + 1 : t;
}

}  // namespace base
