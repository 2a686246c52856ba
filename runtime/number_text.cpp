// Number text on top of the C++ library's shortest round-trip printer and correctly
// rounded parser, which the image links as well (see charconv_support.rpi.cpp).
#include "runtime/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/text.h"
#include "runtime/unicode.h"
#include "runtime/value.h"

using namespace base;

namespace runtime {

namespace {

// Scientific form "d.ddde±x" carries the shortest digits and the exponent.
template <class F>
ShortestDigits scientific_digits(F x) {
    // The longest double takes 17 digits, a point and an exponent such as e-308, 23 characters in
    // all, so the buffer cannot run out.
    char buf[32];
    char* end = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific).ptr;
    ShortestDigits d{};
    const char* p = buf;
    for (; p < end && *p != 'e'; p++) {
        if (*p != '.') d.digits[d.count++] = *p;
    }
    int exp = 0;
    // from_chars refuses a leading plus, so it is skipped; a minus is left for it to read.
    // "2.5e+00" gives digits "25" and point 1.
    std::from_chars(p + 1 + (p[1] == '+'), end, exp);
    d.point = exp + 1;
    return d;
}

}  // namespace

ShortestDigits shortest_digits(double x) { return scientific_digits(x); }
// Must stay in single precision: widened to double, 0.9f would need many more digits than "9".
ShortestDigits shortest_digits_f32(float x) { return scientific_digits(x); }

void number_to_text(std::string& out, double x) {
    uint64_t w = double_to_word(x);
    if (!word_is_number(w)) {  // +inf and positive NaNs are stray values
        out += "<value>";
        return;
    }
    if (std::isnan(x)) {
        out += "NaN";
        return;
    }
    if (std::isinf(x)) {
        out += "-inf";
        return;
    }
    char whole[kWholeTextMax];
    // Also catches both zeros, which shortest_digits does not accept; negative zero therefore
    // prints as "0".
    if (size_t n = whole_number_text(whole, x)) {
        out.append(whole, n);
        return;
    }
    ShortestDigits d = shortest_digits(x);
    if (std::signbit(x)) out += '-';
    std::string_view digits(d.digits, d.count);
    // The point lies before the first digit: 0.05 has digits "5" and point -1, which gives "0.",
    // one zero and "5".
    if (d.point <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d.point), '0');
        out += digits;
    } else if (d.point >= d.count) {
        // The digits end before the point, so zeros fill the gap: 1e15 is "1" with point 16, hence
        // 15 zeros.
        out += digits;
        out.append(static_cast<size_t>(d.point - d.count), '0');
    } else {
        out += digits.substr(0, d.point);
        out += '.';
        out += digits.substr(d.point);
    }
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Checks the decimal form (digits, one point, exponent) and, for results the library
// reports out of range, tells overflow from underflow by the decimal magnitude.
bool decimal_shape(std::string_view s, bool& huge) {
    size_t i = 0;
    long digits = 0, int_digits = 0, first_nonzero = -1;
    bool seen_point = false;
    for (; i < s.size(); i++) {
        char c = s[i];
        if (is_digit(c)) {
            // Counts digits only, not the point. For "0.001" the first non-zero digit has index 3
            // and there is one integer digit, so lead is -2 and the value lies in [0.001, 0.01).
            if (c != '0' && first_nonzero < 0) first_nonzero = digits;
            digits++;
            if (!seen_point) int_digits++;
        } else if (c == '.' && !seen_point) {
            seen_point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    // The value lies in [10^(lead-1), 10^lead) before the exponent is applied.
    long lead = int_digits - first_nonzero;
    long exp = 0;
    if (i < s.size()) {
        if (s[i] != 'e' && s[i] != 'E') return false;
        i++;
        bool neg = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
        size_t start = i;
        for (; i < s.size() && is_digit(s[i]); i++) {
            // Stops growing at nine digits so that a long exponent cannot overflow; the remaining
            // digits are still consumed and checked.
            if (exp < 100000000) exp = exp * 10 + (s[i] - '0');
        }
        if (i == start || i != s.size()) return false;
        if (neg) exp = -exp;
    }
    // 1e400 gives 1 + 400, which is huge; 1e-400 gives -399, which is not.
    huge = lead + exp > 0;
    return true;
}

}  // namespace

bool parse_decimal(std::string_view text, double& out) {
    bool negative = false;
    // The sign is taken off here because from_chars does not accept a plus. A second sign then
    // fails the shape check.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    double value;
    if (equals_ascii_lower(text, "inf") || equals_ascii_lower(text, "infinity")) {
        value = std::numeric_limits<double>::infinity();
    } else if (equals_ascii_lower(text, "nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
    } else {
        bool huge = false;
        if (!decimal_shape(text, huge)) return false;
        auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
        if (r.ec == std::errc::result_out_of_range) {
            // from_chars leaves value unset when out of range, so it is chosen here.
            value = huge ? std::numeric_limits<double>::infinity() : 0.0;
        } else if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
            return false;
        }
    }
    // Applying the sign last covers infinities and underflow too: "-1e-400" gives negative zero.
    // out is written only on success.
    out = negative ? -value : value;
    return true;
}

// Text that is empty after trimming gives 0, but "nan" and "inf" do parse and come back as such.
double text_to_f64(std::string_view text) {
    double d = 0;
    if (!parse_decimal(uni_trim(text), d)) return 0;
    return d;
}

}  // namespace runtime
