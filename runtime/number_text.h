#pragma once
// Number text shared by display text, num_str and the debug text of numbers: the
// shortest digits that read back as the same double, and the decimal parser used by
// number coercion. Identical on both targets (the same library code underneath).
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

// The shortest decimal digits d1 d2 ... dn of |x| (finite, non-zero) with
// |x| = 0.d1d2...dn × 10^point: digits "25", point 1 is 2.5; digits "1", point -6 is 1e-7.
struct ShortestDigits {
    char digits[20];
    int count;
    int point;
};
ShortestDigits shortest_digits(double x);
// The same for a single-precision value: the shortest digits that read back as the same
// float (0.9f gives "9", point 0).
ShortestDigits shortest_digits_f32(float x);

// Display text of a number: integral values below 1e15 in magnitude as integers,
// everything else positional with the shortest round-trip digits and no exponent;
// "-inf" and "NaN" for the non-finite numbers (+inf is not a number word).
void number_to_text(std::string& out, double x);
// The text of a whole number below 1e15 in magnitude, as number_to_text writes it,
// into buf; its length, or 0 when x is not such a number (buf then unchanged).
constexpr size_t kWholeTextMax = 24;
inline size_t whole_number_text(char* buf, double x) {
    if (!(x > -1e15 && x < 1e15)) return 0;
    auto i = static_cast<int64_t>(x);  // exact below 1e15: whole exactly when it reads back
    if (static_cast<double>(i) != x) return 0;
    uint64_t u = i < 0 ? 0 - static_cast<uint64_t>(i) : static_cast<uint64_t>(i);
    size_t n = i < 0 ? 2 : 1;
    for (uint64_t p = 10; u >= p; p *= 10) n++;  // u < 10^15: p never overflows
    char* p = buf + n;
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (i < 0) *--p = '-';
    return n;
}

// Parses a whole text as a decimal number: optional sign, digits with at most one
// point and at least one digit, optional exponent; or inf / infinity / nan in any
// case. Correctly rounded; overflow gives an infinity. False when the text is not
// such a number (empty, inner spaces, hexadecimal, separators ...).
bool parse_decimal(std::string_view text, double& out);

// Number coercion of text: trims Unicode White_Space at both ends, then parses;
// 0 when it does not parse. Allocates nothing.
double text_to_f64(std::string_view text);

}  // namespace runtime
