#pragma once
#include <cstdint>

// NaN-safe saturating double-to-integer conversions (truncation toward zero, NaN gives
// 0), used for every coordinate, size and colour that drawing turns into an integer.
inline int64_t sat_i64(double v) {
    if (!(v == v)) return 0;
    if (v >= 9223372036854775808.0) return INT64_MAX;
    if (v <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(v);
}
inline int32_t sat_i32(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}
inline uint32_t sat_u32(double v) {
    if (!(v > 0)) return 0;
    if (v >= 4294967296.0) return UINT32_MAX;
    return static_cast<uint32_t>(v);
}
