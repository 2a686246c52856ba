// Stand-ins for the runtime's number text until it is in the tree; weak, so that the
// real ones win as soon as they link.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "runtime/number_text.h"

__attribute__((weak)) ShortestDigits shortest_digits(double x) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    std::string_view s(buf, r.ptr - buf);
    ShortestDigits d{};
    size_t e = s.find('e');
    for (char ch : s.substr(0, e)) {
        if (ch != '.') d.digits[d.count++] = ch;
    }
    int exp = 0;
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp);
    d.point = exp + 1;
    return d;
}

__attribute__((weak)) bool parse_decimal(std::string_view text, double& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    if (r.ec == std::errc::result_out_of_range) out = text.find('.') > 300 ? HUGE_VAL : 0;
    return r.ptr == text.data() + text.size() && r.ec != std::errc::invalid_argument;
}
